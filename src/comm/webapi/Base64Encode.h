#pragma once

#include <string>
#include <string_view>

// RFC 4648 Base64 of the bytes, standard alphabet, padded with "=".
std::string Base64Encode(std::string_view bytes);
