#pragma once

#include <cstdint>

// What a checked single-line reply asks of the reply analysis.
enum REPLYKIND_ENUM : int32_t {
    eREPLY_DONE = 3,          // accepted; nothing to hand over
    eREPLY_NEXT = 4,          // RES "NEXT": the command stays listed and is sent again
    eREPLY_DATA = 5,          // carries data for the data hub
    eREPLY_ERRREPORT = 6,     // the station's error report (0200)
    eREPLY_NG = 7,            // RES "NG": left to time out and be sent again
    eREPLY_NG_ACCEPTED = 8,   // RES "NG" to a unit-settings write (3110): handled
};
