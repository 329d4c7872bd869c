/*
 * Builds the settings write as one plain line or, from 256 bytes on, as several lines with part
 * numbers. LineCount derives the split from the "All" parameter, and MakeSets cuts the hexadecimal
 * text to match. A write beyond kMaxLines fails before any set is added.
 */
#include "comm/serial/commands/SetUnitConf.h"

#include "comm/serial/trace/DebugTrace.h"

SetUnitConf::SetUnitConf() : CMakeCmd(kCode) {}

uint32_t SetUnitConf::LineCount(const CmdParamMap& params) {
    const auto all = static_cast<uint16_t>(ParamNumber(params, "All"));
    // Rounds up: 600 bytes give 600 / 255 = 2 full parts and a rest of 90, so 3 lines.
    return all / nPartSize + (all % nPartSize != 0 ? 1 : 0);
}

bool SetUnitConf::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    if (!HasParams(params, {"Unit", "Pos", "All", "DATA"})) return false;
    const auto unit = static_cast<uint8_t>(ParamNumber(params, "Unit"));
    // The terminal unit counts positions from 0; a "Pos" of 0 is sent as FFFFFFFF.
    const uint32_t pos = static_cast<uint32_t>(static_cast<uint16_t>(ParamNumber(params, "Pos"))) - 1;
    const auto all = static_cast<uint16_t>(ParamNumber(params, "All"));
    const std::string data = ParamText(params, "DATA");

    const uint32_t lines = LineCount(params);
    if (lines < 2) {
        SetMultiLine(false);
        // LEN repeats "All" here; it is not measured from the data text.
        return AddCnt(cnt) && AddHex("LEN", all, 4) && AddHex("POS", pos, 4) && AddHex("ALL", all, 4) &&
               AddHex("UNIT", unit, 2) && AddSet("DATA", data);
    }
    if (lines > kMaxLines) {
        DebugTrace("SetUnitConf: %u bytes need %u lines, more than %u\r\n", static_cast<unsigned>(all),
                   static_cast<unsigned>(lines), static_cast<unsigned>(kMaxLines));
        return false;
    }
    SetMultiLine(true);
    const size_t pieceChars = 2 * static_cast<size_t>(nPartSize);
    for (uint32_t line = 0; line < lines; ++line) {
        const size_t start = line * pieceChars;
        // A text shorter than "All" announces leaves the late pieces empty, with LEN 0; the test
        // keeps substr from throwing.
        const std::string piece = start < data.size() ? data.substr(start, pieceChars) : std::string();
        // Only the later lines get their CMD here.
        if (line > 0 && !AddHex("CMD", kCode, 4)) return false;
        // PART counts down to 0: 600 bytes go out as PART 2, 1, 0 with LEN 255, 255, 90. POS and
        // ALL stay those of the whole write.
        if (!(AddCnt(cnt) && AddHex("PART", lines - 1 - line, 2) && AddHex("LEN", static_cast<uint32_t>(piece.size() / 2), 4) &&
              AddHex("POS", pos, 4) && AddHex("ALL", all, 4) && AddHex("PALL", lines, 2) && AddHex("UNIT", unit, 2) &&
              AddSet("DATA", piece) && AddLineEnd())) {
            return false;
        }
    }
    return true;
}
