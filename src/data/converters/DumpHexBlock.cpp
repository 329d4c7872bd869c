/*
 * Builds one text row at a time and traces it when 16 bytes are in it or the block ends. Bytes
 * that the settings mask marks as secret are replaced before they reach the row, so their values
 * do not get into the trace; a negative offset turns that check off.
 */
#include "data/converters/DumpHexBlock.h"

#include <cstdio>
#include <string>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/SettingsTraceMask.h"

void DumpHexBlock(uint32_t length, const uint8_t* bytes, int32_t settingsOffset) {
    // Formatting a block row by row for nobody costs more than taking the reply it came in.
    if (!IsDebugTraceOn() || (bytes == nullptr && length > 0)) return;
    DebugTrace("\r\n<<<<<<<\r\n");
    DebugTrace("     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n");
    std::string row = "0x00 ";
    for (uint32_t i = 0; i < length; ++i) {
        char cell[8];
        // The mask works on positions in the settings memory, so the block's start is added to the
        // index.
        if (settingsOffset >= 0 && SettingsTraceMask::IsSecretByte(static_cast<uint32_t>(settingsOffset) + i)) {
            std::snprintf(cell, sizeof(cell), "%s ", SettingsTraceMask::kMaskedByte.data());
        } else {
            std::snprintf(cell, sizeof(cell), "%02X ", bytes[i]);
        }
        row += cell;
        if ((i + 1) % 16 == 0) {
            DebugTrace("%s\r\n", row.c_str());
            char head[16];
            // The appended 0 multiplies the row number by 16: after byte 15 the head is "0x10 ",
            // after byte 31 "0x20 ".
            std::snprintf(head, sizeof(head), "0x%X0 ", (i + 1) / 16);
            row = head;
        }
    }
    // Traces the unfinished row. After a multiple of 16 bytes it holds just the next head.
    DebugTrace("%s\r\n", row.c_str());
    DebugTrace("\r\n<<<<<<<\r\n");
}
