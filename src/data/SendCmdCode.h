#pragma once

#include <cstdint>

// The four hexadecimal digits of a command code, most significant first: E210 is {14, 2, 1, 0}.
struct SendCmdCode {
    int32_t nDigit1 = 0;
    int32_t nDigit2 = 0;
    int32_t nDigit3 = 0;
    int32_t nDigit4 = 0;
};
