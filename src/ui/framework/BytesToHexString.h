#pragma once

#include <QString>
#include <cstdint>

// Two upper-case hexadecimal digits per byte, no separators; "" for null bytes or length <= 0.
QString BytesToHexString(const uint8_t* bytes, int length);
