#pragma once

#include <QString>
#include <cstdint>

// The meaning of a device's ISDU error (error code in the high octet, additional code in the
// low one) in the user's language; a code the IO-Link standard does not name is an unknown error.
QString IsduErrorText(uint16_t deviceError);
