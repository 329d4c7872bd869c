/*
 * Works out what a request reads or writes, so that two requests can be compared by target. A
 * table maps each ordinary code to the code that reads the same data, which gives a write and its
 * read the same target. A mail is decoded from its hexadecimal text instead. An unknown code or a
 * mail of another form gets read code 0, which matches no target.
 */
#include "comm/serial/WriteTarget.h"

#include <cstdlib>

#include "comm/serial/commands/SetUnitConf.h"
#include "comm/serial/commands/SetUnitForceInput.h"
#include "comm/serial/commands/SetUnitForceoutput.h"

namespace {

constexpr uint16_t kMailCode = 0xE210;
// Top bit of the port byte: 0x83 is a write to port 3, 0x03 a read of it.
constexpr uint32_t kIsduWriteFlag = 0x80;

struct TargetCode {
    uint16_t code;
    uint16_t readCode;
    bool write;
    bool perUnit;
};

constexpr TargetCode kTargetCodes[] = {
    {0x3110, 0x3010, true, true},   {0x3010, 0x3010, false, true},  // a unit's settings
    {0x5121, 0x5021, true, true},   {0x5021, 0x5021, false, true},  // its forced inputs
    {0x5122, 0x5022, true, true},   {0x5022, 0x5022, false, true},  // its forced outputs
    {0x0100, 0x0100, true, false},                                  // the clock
    {0x4100, 0x4000, true, false},  {0x4000, 0x4000, false, false}, // the error log
};

// Whether a request of that code and parameters is a write that takes several lines over USB, as
// its command splits it.
bool TakesSeveralLines(uint16_t code, const CmdParamMap& params) {
    switch (code) {
        case SetUnitConf::kCode:
            return SetUnitConf::LineCount(params) > 1;
        case SetUnitForceInput::kCode:
        case SetUnitForceoutput::kCode:
            return SetUnitForce::LineCount(params) > 1;
    }
    return false;
}

}  // namespace

WriteTarget WriteTarget::Of(uint16_t code, uint32_t unit) {
    for (const TargetCode& known : kTargetCodes) {
        // A target that is not per unit drops the unit, so a stray "Unit" cannot make two clock
        // writes differ.
        if (known.code == code) return {.wReadCode = known.readCode, .dwUnit = known.perUnit ? unit : 0u, .bWrite = known.write};
    }
    return {};
}

WriteTarget WriteTarget::Of(uint16_t code, const CmdParamMap& params) {
    const auto unit = params.find("Unit");
    // Without "Unit", or with text that is no hexadecimal number, the index is 0; "1F" gives 31.
    const uint32_t index = unit == params.end() ? 0u : static_cast<uint32_t>(std::strtoul(unit->second.c_str(), nullptr, 16));
    if (code != kMailCode) {
        WriteTarget target = Of(code, index);
        target.bSeveralLines = TakesSeveralLines(code, params);
        return target;
    }
    const auto mail = params.find("DATA");
    return mail == params.end() ? WriteTarget{} : OfIsduRequest(index, mail->second);
}

WriteTarget WriteTarget::OfIsdu(uint32_t unit, uint8_t port, uint16_t index) {
    return {.wReadCode = kMailCode, .dwUnit = unit, .dwPlace = static_cast<uint32_t>(port) << 16 | index};
}

WriteTarget WriteTarget::OfIsduRequest(uint32_t unit, const std::string& mail) {
    // Twelve digits are six bytes; 49 53 is "IS" in ASCII. The length check also keeps the
    // substrings below in range.
    if (mail.size() < 12 || mail.compare(0, 4, "4953") != 0) return {};
    const auto number = [&mail](size_t at, size_t digits) {
        return static_cast<uint32_t>(std::strtoul(mail.substr(at, digits).c_str(), nullptr, 16));
    };
    const uint32_t port = number(4, 2);
    // "495383001000" gives port 3, index 0x0010, place 0x30010 and a write. The last two digits,
    // the subindex, are not part of the target.
    WriteTarget target = OfIsdu(unit, static_cast<uint8_t>(port & ~kIsduWriteFlag), static_cast<uint16_t>(number(6, 4)));
    target.bWrite = (port & kIsduWriteFlag) != 0;
    return target;
}
