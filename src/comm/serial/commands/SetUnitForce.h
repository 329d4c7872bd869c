#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// The forced-I/O write of one unit: "DATA" holds the force values and "DATA2" the force masks, both
// hexadecimal texts of the same length. Values and masks beyond one part's worth are sent as
// several lines, each carrying the same CNT; RES goes with the first line only.
class SetUnitForce : public CMakeCmd {
public:
    // Data bytes per line: that many characters of values and of masks.
    static constexpr uint32_t nPartSize = 128;

    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
    // The lines a write of those values and masks takes: one per part's worth of both texts.
    static size_t LineCount(const CmdParamMap& params);

protected:
    explicit SetUnitForce(uint16_t wCode);

private:
    bool AddParts(uint8_t cnt, uint8_t unit, const std::string& values, const std::string& masks,
                  uint32_t lines);

    uint16_t wCmdCode;
};
