#pragma once

#include <cstdint>
#include <string>

// One registered IODD file of the store's index.
struct IoddMapEntry {
    std::string path;
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    std::string version;
    // Last write, local time, "YYYY/MM/DD hh:mm:ss".
    std::string fileTime;
    std::string releaseDate;
};
