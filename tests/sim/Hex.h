#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ksvsim {

using Bytes = std::vector<std::uint8_t>;

// Upper-case hexadecimal text, two digits a byte.
std::string ToHex(const Bytes& bytes);
std::string ToHex(std::uint32_t value, int digits);

// Two digits a byte, either case; nullopt for an odd length or a non-hexadecimal digit.
std::optional<Bytes> FromHex(std::string_view text);

// The whole text as one hexadecimal number (1 to 8 digits); nullopt otherwise.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text);

}  // namespace ksvsim
