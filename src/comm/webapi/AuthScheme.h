#pragma once

#include <cstdint>

// The HTTP authentication scheme a reply asked for, or why none applies.
enum AuthScheme : int32_t {
    kAuthBasic = 0,
    kAuthDigest = 1,
    kAuthNoHeaders = 2,  // the reply had no header block at all
    kAuthNone = 3,       // no challenge, or a scheme we do not speak
};
