#pragma once

#include <cstdint>
#include <initializer_list>

#include "ui/kit/StationLines.h"

// Unit codes and settings images of the station-page tests.
namespace PageStations {

constexpr uint32_t kEtherCat = 0x07000000;
constexpr uint32_t kEthernetIp = 0x07010000;
constexpr uint32_t kInput8 = 0x2B080100;
constexpr uint32_t kInput8M8 = 0x2B280100;
constexpr uint32_t kInput16 = 0x2C080200;
constexpr uint32_t kOutput16 = 0x2C100002;
constexpr uint32_t kOutput32 = 0x2D700004;
constexpr uint32_t kInOut8 = 0x2B180101;
constexpr uint32_t kAnalogIn2 = 0x51080400;
constexpr uint32_t kAnalogIn4 = 0x52080800;
constexpr uint32_t kAnalogInOut = 0x51180202;
constexpr uint32_t kValve16Class1 = 0x6C010002;
constexpr uint32_t kValve16Class2 = 0x6C020002;
constexpr uint32_t kValve16Class3 = 0x6C030002;

inline uint32_t Iolink(int inputs, int outputs) {
    return 0xD3000000u | static_cast<uint32_t>(inputs << 8 | outputs);
}

// An IO-Link master port: its mode (setting 59), input size (57) and output size (58).
struct PortSetting {
    int port;
    uint16_t mode;
    uint16_t inputSize;
    uint16_t outputSize;
};

inline SettingsBytes IolinkSettings(std::initializer_list<PortSetting> ports) {
    SettingsBytes bytes{};
    for (const PortSetting& port : ports) {
        const int base = 31 * port.port;
        bytes[12 + base] = static_cast<uint8_t>(port.inputSize >> 8);
        bytes[13 + base] = static_cast<uint8_t>(port.inputSize);
        bytes[14 + base] = static_cast<uint8_t>(port.outputSize >> 8);
        bytes[15 + base] = static_cast<uint8_t>(port.outputSize);
        bytes[32 + base] = static_cast<uint8_t>(port.mode >> 8);
        bytes[33 + base] = static_cast<uint8_t>(port.mode);
    }
    return bytes;
}

// An analog channel: data format (setting 17), range (18) and enabled byte (69).
struct ChannelSetting {
    uint8_t format;
    uint8_t range;
    uint8_t enabled;
};

// Channel c at each 4-byte item's last byte minus c.
inline SettingsBytes AnalogSettings(std::initializer_list<ChannelSetting> channels) {
    SettingsBytes bytes{};
    int c = 0;
    for (const ChannelSetting& channel : channels) {
        bytes[32 + 3 - c] = channel.format;
        bytes[40 + 3 - c] = channel.range;
        bytes[176 + 3 - c] = channel.enabled;
        ++c;
    }
    return bytes;
}

// A terminal's settings with its analog byte order (setting 33).
inline SettingsBytes TerminalSettings(uint8_t byteOrder) {
    SettingsBytes bytes{};
    bytes[14] = byteOrder;
    return bytes;
}

}  // namespace PageStations
