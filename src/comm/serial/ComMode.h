#pragma once

#include <cstdint>

// The transport through which the station is reached.
enum class ComMode : int32_t {
    Usb = 0,
    Http = 1,
    Closed = 2,
};
