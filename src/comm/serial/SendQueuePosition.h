#pragma once

#include <cstdint>

// Where a new record enters a send queue. Any other value puts the record nowhere.
enum class SendQueuePosition : int32_t {
    Front = 0,        // the next one taken
    BehindFront = 1,  // right behind the current front record; front when the queue is empty
    Back = 2,         // normal order
};
