#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CFaultSpans.h"
#include "IsduTarget.h"

// The IO-Link parameter writes the soak's user made on the ISDU page, judged by the station's own
// record of the ISDU writes it received (tests/sim), on the soak's clock in seconds. A copy of a
// write is one of the same master, port, index, subindex and bytes the station received after the
// Start (the link may send it more than once):
//  - a write the page tells as not made ("Failed": the KS's refusal, "was not sent", the device's
//    own error codes, or any other reason) must have no copy the device took that the station did
//    not refuse;
//  - a write told "Succeeded" must have a copy the device took that the station did not refuse.
// "Unconfirmed" (no answer, or one that could not be read) tells neither and is not judged. A
// result is judged once it has stood a while, as the page may still replace it. Not judged: a
// write whose station was killed or whose units changed after its Start, and a write told as not
// made whose taken copy came while a fault kept or spoiled the station's replies.
class CIsduWriteJudge {
public:
    // One ISDU write the station received.
    struct Received {
        IsduTarget target;
        // The bytes written, in hex.
        std::string bytes;
        double at = 0;
        // The device took the bytes; a fault turned the answer into a refusal.
        bool taken = false;
        bool refused = false;
    };

    // The user clicked Start on the page, writing the bytes (hex) to the target.
    void NoteWrite(std::string step, const IsduTarget& target, std::string bytes, double now);
    // What the page shows now about the write started last: the result ("Failed", "Succeeded",
    // "Unconfirmed"; empty while hidden) and the reason shown in place of the device's codes.
    void NoteShown(const std::string& result, const std::string& reason, double now);
    // A fault kept or spoiled the station's replies.
    void NoteReplyFault(double now);
    // The station killed or its units changed.
    void NoteDisturbed(double now);
    // Judges the results that have stood long enough by now (every one at the end).
    std::vector<std::string> Judge(const std::vector<Received>& record, double now, bool atEnd);
    int Judged() const { return m_nJudged; }
    int Excused() const { return m_nExcused; }

private:
    struct Write {
        std::string step;
        IsduTarget target;
        std::string bytes;
        double startedAt = 0;
        std::string result;
        std::string reason;
        double shownAt = 0;
        bool disturbed = false;
        bool judged = false;
    };

    static bool IsCopy(const Write& write, const Received& received);
    // The first copy the device took that the station did not refuse; null when none.
    static const Received* TakenCopy(const Write& write, const std::vector<Received>& record);
    static std::string Describe(const Write& write);
    std::string JudgeWrite(Write& write, const std::vector<Received>& record);

    std::vector<Write> m_writes;
    CFaultSpans m_replyFaults;
    int m_nJudged = 0;
    int m_nExcused = 0;
};
