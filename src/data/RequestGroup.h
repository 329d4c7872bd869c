#pragma once

#include <cstdint>

// The groups of requests the main window asks the hub for.
enum RequestGroup : int32_t {
    kGroupCyclic = 0,       // every 2500 ms
    kGroupChecksums = 1,    // every 15000 ms
    kGroupKeepAlive = 2,    // every 25000 ms
    kGroupOnConnect = 3,    // when a connection starts
    kGroupUnitsKnown = 4,   // units known, none unknown
    kGroupNoUnits = 5,      // an unknown unit, or no unit
    kGroupCommandError = 6, // after a resend
};
