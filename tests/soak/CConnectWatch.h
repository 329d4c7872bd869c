#pragma once

#include <optional>
#include <string>
#include <vector>

// Judges whether the program still connects. A Connect the user makes on a station that is up
// with no fault on that may fail it, and before whose outcome no such fault came on, is clear; it
// failed when the next Connect comes with no link up in between. A healthy program's clear Connect
// succeeds: many clear ones failing in a row, over a span far longer than a station's restart, is
// a program that never connects again. Connects made under such a fault neither count nor break
// the row; a link up does.
class CConnectWatch {
public:
    CConnectWatch(int failedInARow, double overSeconds);

    // The user clicked Connect, excused when the station is down, about to restart or has a fault
    // on that may fail it. Returns the failure when the clear Connects before it make the row;
    // empty otherwise.
    std::string NoteConnect(double now, bool excused);
    // A fault that may fail a Connect came on: the last Connect, whose outcome is not known yet,
    // no longer counts.
    void NoteFault();
    void NoteLinkUp();

private:
    int m_nFailedInARow;
    double m_overSeconds;
    // The times of the clear Connects since the link was last up that failed.
    std::vector<double> m_failed;
    std::optional<double> m_lastClear;
};
