#pragma once

#include <cstdint>

// Why a read the station answered brought no data: it answered with an error status (an HTTP
// 4xx or 5xx, or a status in place of the data), or with a reply that could not be read.
enum class ReadFailure : uint8_t { None, ErrorStatus, Unreadable };
