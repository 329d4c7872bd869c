#pragma once

#include <cstdint>

// One data row of the IODD parameter list. A new row is hidden, active and drawn normal.
struct IoddListRow {
    // How far a set value that differs from the current one got: the status shows its write on its
    // way, or answered OK while the current value shown is another.
    enum Sent : uint8_t { kNotSent = 0, kSending = 1, kWritten = 2 };

    uint8_t byShown = 0;        // left out of the row map and not drawn unless shown or a header
    uint8_t byGroupHeader = 0;  // opens and closes the rows after it
    uint8_t byButtonRow = 0;    // the editable cell is drawn as a push button
    uint8_t byActive = 1;       // the value is reached by ISDU; else the texts are grey
    int32_t nButtonState = 2;   // IoddDeviceCnfListClass::kButton*
    uint8_t bySent = 0;         // a changed set value: IoddListRow::kNotSent, kSending or kWritten
};
