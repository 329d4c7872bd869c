/*
 * Builds the forced-I/O write for the subclasses, which supply only the command code. MakeSets
 * adds the sets that open the first line, then either finishes it as a single line or hands both
 * texts to AddParts. There the value and mask texts are cut at the same offsets, so each line's
 * masks belong to its values.
 */
#include "comm/serial/commands/SetUnitForce.h"

#include "comm/serial/trace/DebugTrace.h"

SetUnitForce::SetUnitForce(uint16_t wCode) : CMakeCmd(wCode), wCmdCode(wCode) {}

size_t SetUnitForce::LineCount(const CmdParamMap& params) {
    // Both texts share the limit of 256 characters a line: 200 values and 200 masks make 400, so 2
    // lines.
    const size_t total = ParamText(params, "DATA").size() + ParamText(params, "DATA2").size();
    const size_t lineChars = 2 * static_cast<size_t>(nPartSize);
    return total / lineChars + (total % lineChars != 0 ? 1 : 0);
}

bool SetUnitForce::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    if (!HasParams(params, {"Unit", "RES", "DATA", "DATA2"})) return false;
    const auto unit = static_cast<uint8_t>(ParamNumber(params, "Unit"));
    const std::string values = ParamText(params, "DATA");
    const std::string masks = ParamText(params, "DATA2");
    if (!(AddCnt(cnt) && AddHex("UNIT", unit, 2) && AddSetIfNotEmpty("RES", ParamText(params, "RES")))) {
        return false;
    }

    const size_t lines = LineCount(params);
    // A single line takes the texts as they are, even when their lengths differ.
    if (lines < 2) {
        SetMultiLine(false);
        return AddSetIfNotEmpty("DATA", values) && AddSetIfNotEmpty("DATA2", masks);
    }
    // Each line carries a mask piece as long as its value piece, so unequal texts would lose data.
    if (lines > kMaxLines || values.size() != masks.size()) {
        DebugTrace("SetUnitForce %04X: %zu value and %zu mask characters cannot be split into lines\r\n",
                   static_cast<unsigned>(wCmdCode), values.size(), masks.size());
        return false;
    }
    SetMultiLine(true);
    return AddParts(cnt, unit, values, masks, static_cast<uint32_t>(lines));
}

bool SetUnitForce::AddParts(uint8_t cnt, uint8_t unit, const std::string& values, const std::string& masks,
                            uint32_t lines) {
    size_t done = 0;
    for (uint32_t line = 0; line < lines; ++line) {
        // Later lines repeat CMD, CNT and UNIT but not RES.
        if (line > 0 && !(AddHex("CMD", wCmdCode, 4) && AddCnt(cnt) && AddHex("UNIT", unit, 2))) return false;
        const std::string valuePiece = done < values.size() ? values.substr(done, nPartSize) : std::string();
        // The mask piece takes its length from the value piece: texts of 200 characters split into
        // 128 and 72, with PART 1 and then 0.
        const std::string maskPiece = done < masks.size() ? masks.substr(done, valuePiece.size()) : std::string();
        done += valuePiece.size();
        if (!(AddHex("PART", lines - 1 - line, 2) && AddHex("PALL", lines, 2) && AddSetIfNotEmpty("DATA", valuePiece) &&
              AddSetIfNotEmpty("DATA2", maskPiece) && AddLineEnd())) {
            return false;
        }
    }
    return true;
}
