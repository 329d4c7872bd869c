#pragma once

#include <string>
#include <string_view>

namespace platform {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits; empty if hashing failed.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
