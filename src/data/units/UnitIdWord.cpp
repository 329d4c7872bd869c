/*
 * Derives from a unit's 32-bit word the mask for its registration key, its input and output byte
 * counts and its channel count. The functions keep no state and branch on the family bits.
 */
#include "data/units/UnitIdWord.h"

#include "comm/serial/trace/LogManager.h"

uint32_t GetUnitKindMask(UnitIdWord word) {
    switch (word.Family()) {
        case UnitIdWord::kFamilyTerminal:
            switch (word.TerminalBus()) {
                case UnitIdWord::kBusEtherCAT:
                case UnitIdWord::kBusEthernetIP:
                case UnitIdWord::kBusProfinet:
                case UnitIdWord::kBusWebAPI:
                case UnitIdWord::kBusOpcUa:
                    return 0xFFFF0000u;
                default:
                    // Other buses keep only the unit id: 0x00050000 gives key 0, the generic
                    // terminal unit.
                    return 0xFF000000u;
            }
        case UnitIdWord::kFamilyDigital:
            // Drops the channel exponent, so 0x2A1B0200 and 0x2B1B0200 share key 0x28180000.
            return 0xF8F80000u;
        case UnitIdWord::kFamilyAnalog:
            return 0xF0180000u;
        case UnitIdWord::kFamilyValveIF:
            return 0xE0000000u;
        case 4:
            return 0xE0180000u;
        case 5:
        case UnitIdWord::kFamilyIolinkMaster:
            return 0xFF000000u;
        default:
            return 0;
    }
}

void GetUnitIoSize(UnitIdWord word, uint16_t& inputBytes, uint16_t& outputBytes) {
    inputBytes = 0;
    outputBytes = 0;
    if (word.Family() == UnitIdWord::kFamilyIolinkMaster) {
        // The byte fields hold at most 255, so bits 16 and 17 add 256: 0xC0010810 has 264 input
        // and 16 output bytes.
        if (word.dwWord & 0x00010000u) inputBytes = 256;
        if (word.dwWord & 0x00020000u) outputBytes = 256;
    }
    inputBytes = static_cast<uint16_t>(inputBytes + ((word.dwWord >> 8) & 0xFFu));
    outputBytes = static_cast<uint16_t>(outputBytes + (word.dwWord & 0xFFu));
}

uint8_t GetChannelCount(UnitIdWord word) {
    if (word.Family() == UnitIdWord::kFamilyTerminal) return 0;
    const uint8_t exponent = static_cast<uint8_t>((word.dwWord >> 24) & 7u);
    if (exponent == 7) {
        LogManager::GetInstance().WriteLog(ERROR, "NO CH Num!");
        return 255;
    }
    // Exponent 3 gives 8 channels.
    return static_cast<uint8_t>(1u << exponent);
}
