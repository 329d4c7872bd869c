#pragma once

#include <cstdint>

// The 32-bit word that names one unit of a station, in host order:
// bits 31-24 unit id (31-29 family, 26-24 channel exponent), 23-16 class,
// 15-8 input bytes, 7-0 output bytes.
struct UnitIdWord {
    static constexpr uint8_t kFamilyTerminal = 0;
    static constexpr uint8_t kFamilyDigital = 1;
    static constexpr uint8_t kFamilyAnalog = 2;
    static constexpr uint8_t kFamilyValveIF = 3;
    static constexpr uint8_t kFamilyIolinkMaster = 6;
    static constexpr uint8_t kFamilyPowerEnd = 7;

    // Fieldbus numbers of a terminal unit's class bits 20-16.
    static constexpr uint8_t kBusEtherCAT = 0;
    static constexpr uint8_t kBusEthernetIP = 1;
    static constexpr uint8_t kBusProfinet = 6;
    static constexpr uint8_t kBusWebAPI = 7;
    static constexpr uint8_t kBusOpcUa = 8;

    uint32_t dwWord = 0;

    UnitIdWord() = default;
    UnitIdWord(uint32_t word) : dwWord(word) {}

    uint8_t Family() const { return static_cast<uint8_t>((dwWord >> 29) & 7u); }
    uint8_t UnitId() const { return static_cast<uint8_t>(dwWord >> 24); }
    uint8_t TerminalBus() const { return static_cast<uint8_t>((dwWord >> 16) & 0x1Fu); }
};

static_assert(sizeof(UnitIdWord) == 4, "unit words are read as an array of 4-byte words");

// The mask whose AND with the word gives the key under which a unit kind is registered.
uint32_t GetUnitKindMask(UnitIdWord word);

// The unit's byte counts in the station input and output images.
void GetUnitIoSize(UnitIdWord word, uint16_t& inputBytes, uint16_t& outputBytes);

// Channels, points or ports of the unit; 0 for a terminal unit, 255 for an exponent of 7.
uint8_t GetChannelCount(UnitIdWord word);
