#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "iodd/IoddDocument.h"
#include "ui/kit/CFakeHub.h"

// The kit's IO-Link master station (unit 1 of "iolink") with the master's eight IODD documents
// and the two standard-definition documents of the program.
struct IolinkStation {
    static constexpr uint8_t kUnit = 1;
    static constexpr uint32_t kUnitWord = 0xD3000D05;

    struct Port {
        uint16_t mode = 0;
        uint16_t inputSize = 0;
        uint16_t outputSize = 0;
        uint16_t vendorId = 0;
        uint32_t deviceId = 0;
    };

    IolinkStation();

    // Loads a device file of ../shared/iodd into the port's document, linked to the standard
    // definitions of its version first; the hub takes it for the port's device, as after a scan.
    bool LoadDevice(uint8_t port, const std::string& sharedPath);
    // The master's settings as a 3010 reply with these ports.
    bool DeliverPorts(const std::vector<Port>& ports);
    // The input image bytes behind the six status bytes, with the status byte 3 as the hub holds it.
    bool DeliverInput(uint8_t validityByte, const std::vector<uint8_t>& portBytes);
    // Registers the variable of the port's document with the hub (its whole value, subindex 0).
    bool Register(uint8_t port, const std::string& variableId);
    // A succeeded read reply of the variable's ISDU index (subindex 0) with the bytes.
    bool ReplyRead(uint8_t port, uint16_t index, const std::vector<uint8_t>& bytes);

    IoddDocument* const* Documents() { return pointers.data(); }

    CFakeHub hub;
    IoddDocument standard10;
    IoddDocument standard11;
    std::array<std::unique_ptr<IoddDocument>, 8> documents;
    std::array<IoddDocument*, 8> pointers{};
};

std::string SharedIodd(const std::string& relative);
std::string Example09();
std::string Example10();
std::string Balluff();
std::string Example22();
