#pragma once

#include <cstdint>

// Debug trace of a byte block as rows of 16 bytes under a column header. When the block is a
// piece of a unit's settings memory starting at settingsOffset (0 or more), its login bytes are
// traced as "**".
void DumpHexBlock(uint32_t length, const uint8_t* bytes, int32_t settingsOffset = -1);
