#pragma once

#include <cstdint>
#include <vector>

#include "data/converters/CConvrtData_SomeCmds.h"

// Converts a unit's settings memory bytes (3010) from a start position, in one line or in parts.
// The bytes are decoded into a buffer of this conversion only.
class GetUnitConf_Data : public CConvrtData_SomeCmds {
public:
    static constexpr int32_t kSettingsSize = 256;

    GetUnitConf_Data() : CConvrtData_SomeCmds(0) {}
    DataBlock Parse(const MemValSet* sets, int count) override;
    DataBlock ParseMulti(const std::vector<MemValSet>& list) override;

private:
    DataBlock DecodeSettings(const char* data, int32_t size, int32_t offset);
};
