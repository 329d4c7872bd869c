#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IsduTarget.h"

// The reads the soak's user started on an IO-Link master's ISDU page, judged by the station's own
// record of the ISDU reads it received: each must reach the station (the read itself, or a copy
// that served for it: the same master, port, index and subindex, received after the Start), or
// the page must tell it as not done: "Failed" with a reason. "No answer came in time" is no such
// reason: the page gives it up after its wait while the read may still wait in the send queue
// behind others, which the program sends all the same. A read is not judged once the station was
// killed, silenced or its units changed, or its link ended, after the Start.
// What the page shows must be its own read's outcome, whatever other windows asked meanwhile:
// "Succeeded" only with the bytes the station answered to a read of the page's index since the
// Start, and "Failed" for a refusal only when the first read of that index the station received
// since the Start (the page's own, or a copy that served for it) was the one it refused. Once the
// station's units moved, the program addresses the master by its former place until a new link
// reads the units: such a read may reach another unit or none, so its result is not judged.
class CIsduReadJudge {
public:
    // One ISDU read the station received, in seconds since the soak's start.
    struct Received {
        IsduTarget target;
        double at = 0;
        // The value the station holds for the index (hex), and whether it refused the read.
        std::string bytes;
        bool refused = false;
    };
    // What the page shows of its last request: the result ("Failed", "Succeeded"), the reason
    // shown in place of the device's codes and the bytes read (hex); empty while hidden.
    struct Shown {
        std::string result;
        std::string reason;
        std::string bytes;
    };

    static constexpr const char* kNoAnswerReason = "No answer came in time.";

    // The user clicked Start on the page, reading the target.
    void NoteRead(std::string step, const IsduTarget& target, double now);
    // What the page shows now, about the read started last.
    void NoteShown(const Shown& shown);
    // The station killed, silenced or its units changed, or the link ended.
    void NoteDisturbed(double now);
    // The station's units were changed: every read started since, until a link starts, may go to
    // another unit.
    void NoteUnitsMoved(double now);
    void NoteLinkStarted() { m_bUnitsMoved = false; }
    bool HasOpen() const;
    // Judges the reads that have settled by now (every one at the end); the failures found.
    std::vector<std::string> Judge(const std::vector<Received>& record, double now, bool atEnd);
    int Judged() const { return m_nJudged; }
    int Reached() const { return m_nReached; }
    int Excused() const { return m_nExcused; }

private:
    struct Read {
        std::string step;
        IsduTarget target;
        double startedAt = 0;
        Shown shown;
        bool disturbed = false;
        bool unitsMoved = false;
        bool judged = false;
        bool resultFailed = false;
    };

    static bool IsOwn(const Read& read, const Received& received);
    static bool ReachedStation(const Read& read, const std::vector<Received>& record);
    // What is wrong with the result the page shows against the station's record; empty when
    // nothing is.
    static std::string WrongResult(const Read& read, const std::vector<Received>& record);
    static bool ToldNotDone(const Shown& shown);
    static std::string Describe(const Read& read);
    static std::string Failure(const Read& read);

    std::vector<Read> m_reads;
    bool m_bUnitsMoved = false;
    int m_nJudged = 0;
    int m_nReached = 0;
    int m_nExcused = 0;
};
