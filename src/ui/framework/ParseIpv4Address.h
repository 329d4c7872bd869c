#pragma once

#include <QString>
#include <cstdint>

// Exactly four dot-separated parts of decimal digits, each 0 to 255, and nothing else (no
// blanks, signs, exponents, paths or fifth part). On success the four bytes go to out.
// Callers connect with, keep and write Ipv4AddressText of the bytes, never the text as typed,
// so that every later reader (libcurl among them) sees the same address as this check.
bool ParseIpv4Address(const QString& text, uint8_t* out, uint8_t outSize);

// The canonical dotted text of four address bytes ("10.0.0.1").
QString Ipv4AddressText(const uint8_t* bytes);
