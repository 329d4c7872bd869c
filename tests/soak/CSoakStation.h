#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CClearJudge.h"
#include "CIsduReadJudge.h"
#include "CIsduWriteJudge.h"
#include "CStationWriteJudge.h"
#include "CWriteLedger.h"
#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

// The simulated station of a soak, on one road: its pty (USB) or its web API on 127.0.0.1. It can
// be killed, as when the station is switched off, and started again from its description (the
// units as they were at first, the web API at the same port); the counts go on across restarts.
class CSoakStation {
public:
    CSoakStation(bool overWeb, std::string descriptionFile);
    ~CSoakStation();
    CSoakStation(const CSoakStation&) = delete;
    CSoakStation& operator=(const CSoakStation&) = delete;

    // Starts the station (again, after Kill); false with the reason in error.
    bool Start(std::string& error);
    void Kill();
    bool IsDown() const { return !m_serial && !m_web; }
    // One live switch (tests/sim/LiveSwitches.h); the answer is "ok" or "error: ...".
    std::string Apply(const std::string& line);

    // The pty the program opens (USB road), empty while down.
    std::string SlavePath() const;
    int WebPort() const { return m_nWebPort; }
    // Every request the station received.
    size_t Requests() const;
    // Every write the station applied, across its starts, in seconds since start.
    std::vector<CWriteLedger::Applied> AppliedWrites(std::chrono::steady_clock::time_point start) const;
    // Every write the station received and refused, across its starts, in seconds since start.
    std::vector<CWriteLedger::Applied> RefusedWrites(std::chrono::steady_clock::time_point start) const;
    // Every ISDU read the station received, across its starts, in seconds since start.
    std::vector<CIsduReadJudge::Received> IsduReads(std::chrono::steady_clock::time_point start) const;
    // Every ISDU write the station received, across its starts, in seconds since start.
    std::vector<CIsduWriteJudge::Received> IsduWrites(std::chrono::steady_clock::time_point start) const;
    // Every clear the station received, across its starts, in seconds since start.
    std::vector<CClearJudge::Received> Clears(std::chrono::steady_clock::time_point start) const;
    // Every settings write, clock write, log clear, latch reset, clear, ISDU write and scan the station
    // received, taken or refused, across its starts, in seconds since start, in the order received.
    std::vector<CStationWriteJudge::Received> StationWrites(
        std::chrono::steady_clock::time_point start) const;
    // The sides of units the station holds forced now, named as its record names them; none while
    // down.
    std::vector<std::string> ForcedSides() const;

private:
    size_t RequestsNow() const;
    std::vector<ksvsim::ReceivedIsduRead> IsduReadsNow() const;
    std::vector<ksvsim::ReceivedIsduWrite> IsduWritesNow() const;
    std::vector<ksvsim::AppliedWrite> RefusedWritesNow() const;
    std::vector<ksvsim::ReceivedClear> ClearsNow() const;
    std::vector<ksvsim::ReceivedStationWrite> StationWritesNow() const;
    static CWriteLedger::Applied OnSoakClock(const ksvsim::AppliedWrite& write, int life,
                                             std::chrono::steady_clock::time_point start);
    // A copy of what the running station holds.
    ksvsim::StationModel Model() const;

    bool m_bOverWeb;
    std::string m_descriptionFile;
    int m_nWebPort = 0;
    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    size_t m_requestsBefore = 0;
    // The writes of the station's earlier starts, with the start they came in.
    std::vector<std::pair<ksvsim::AppliedWrite, int>> m_appliedBefore;
    std::vector<ksvsim::ReceivedIsduRead> m_isduReadsBefore;
    std::vector<ksvsim::ReceivedIsduWrite> m_isduWritesBefore;
    std::vector<ksvsim::ReceivedClear> m_clearsBefore;
    std::vector<ksvsim::ReceivedStationWrite> m_stationWritesBefore;
    std::vector<std::pair<ksvsim::AppliedWrite, int>> m_refusedBefore;
    int m_nLife = 0;
};
