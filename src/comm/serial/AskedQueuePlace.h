#pragma once

#include <cstddef>

#include "comm/serial/SendQueuePosition.h"

// The place, counted from the front, that a record asked for at the position takes in a send
// queue of count records.
inline size_t AskedQueuePlace(SendQueuePosition position, size_t count) {
    switch (position) {
        case SendQueuePosition::Front:
            return 0;
        case SendQueuePosition::BehindFront:
            return count == 0 ? 0 : 1;
        case SendQueuePosition::Back:
            break;
    }
    return count;
}
