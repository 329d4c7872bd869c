#pragma once

#include <QString>
#include <cstdint>

// Each byte as "%03d " (three digits and a blank), concatenated; "" for null bytes.
QString BytesToDecString(const uint8_t* bytes, int count);
