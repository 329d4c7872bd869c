#pragma once

#include "data/converters/ConvertData_Base.h"
#include "data/converters/ForceConverter.h"

// Converts the force state of one unit (5021 input, 5022 output): the forced values (DATA)
// followed by their masks (DATA2).
class GetUnitForce_Data : public ForceConverter<ConvertData_Base> {
public:
    using ForceConverter::ForceConverter;
    DataBlock Parse(const MemValSet* sets, int count) override;
};
