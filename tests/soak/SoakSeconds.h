#pragma once

#include <cstdio>
#include <string>

// A time of the run as the soak's lines print it: "12.3 s".
inline std::string Seconds(double at) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", at);
    return text;
}
