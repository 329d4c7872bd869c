#pragma once

#include <cstdint>

// What a checked single-line reply asks of the reply analysis.
enum REPLYKIND_ENUM : int32_t {
    eREPLY_DONE = 3,       // accepted; nothing to hand over
    eREPLY_NEXT = 4,       // RES "NEXT": the command stays listed and is sent again
    eREPLY_DATA = 5,       // carries data for the data hub
    eREPLY_ERRREPORT = 6,  // the station's error report (0200)
    eREPLY_NG = 7,         // RES "NG": left to time out and be sent again
    // RES "NG" to a settings or forced I/O write (3110, 5121, 5122) or to a unit mail (E210): the
    // station refused it, so sending it again would change nothing; handed to the hub as a
    // refusal, and handled.
    eREPLY_REFUSED = 8,
};
