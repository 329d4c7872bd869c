#pragma once

#include <cstdint>

#include "data/converters/ConvertData_Base.h"
#include "data/converters/ForceConverter.h"

// Converts the list of units with forcing enabled (5201 input, 5202 output): a ";" list of
// decimal unit indexes, one byte each, for every unit's forced flag of that side.
class GetForceEnabledUnit_Data : public ForceConverter<ConvertData_Base> {
public:
    // The two ReplyStoreKind values beyond the unit-kind range that only this converter delivers.
    static constexpr int32_t kStoreForcingEnabledInput = 14;
    static constexpr int32_t kStoreForcingEnabledOutput = 15;

    using ForceConverter::ForceConverter;
    DataBlock Parse(const MemValSet* sets, int count) override;
};
