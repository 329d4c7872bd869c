#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CFaultSpans.h"

// The writes the soak's user confirmed, judged by the station's own record of the writes it
// applied (tests/sim: target, bytes, CNT, time), on the soak's clock in seconds:
//  - a write the station applied is applied once: the same line (target, CNT and bytes) applied
//    again is a fault unless a reply fault could have kept its answer from the program;
//  - what the station holds at the end is what the user applied last on each target;
//  - "may not have been made" names a target exactly when a write to it went unanswered: a write
//    the station never applied while its link was up must be told when that link ends, and a
//    warning for a target whose writes were all applied and answered in the clear is false.
// Where the station cannot tell (a reply fault right after a write, a station killed or its units
// changed since), nothing is judged: the soak must not fail a program that did right.
class CWriteLedger {
public:
    // What the user saw set when he applied, per point: forced, and forced ON.
    struct PointState {
        bool forced = false;
        bool on = false;
        bool operator==(const PointState&) const = default;
    };
    using Points = std::map<uint32_t, PointState>;
    // One write the station applied; life counts the station's starts.
    struct Applied {
        std::string target;
        std::string bytes;
        std::string cnt;
        double at = 0;
        int life = 0;
    };

    // The user confirmed a write to the target (as the station names it: "(2C100002) forced
    // output") of the unit at place `unit`; points empty when the soak does not follow its bytes.
    void Confirm(std::string step, std::string target, int unit, Points points, double now);
    bool HasOpen() const;
    // Station and link events, in the soak's seconds.
    void NoteReplyFault(double now, int delayMs);
    void NoteDisturbed(double now);
    void NoteLinkEnded(double now);
    void NoteLinkStarted(double now);
    // Whether a connection dialog is open: the program's boxes wait behind it, so a write its
    // link took along is told once it closes, however long the user keeps it.
    void NoteConnectionDialog(bool open, double now);
    // A box opened: the targets it tells as not made, and the failure when it warns falsely.
    std::string NoteBox(const QString& text, double now, const std::vector<Applied>& record);
    // Judges the writes that have settled by now (every one at the end); the failures found.
    std::vector<std::string> Judge(const std::vector<Applied>& record, double now, double boundSeconds, bool atEnd);
    // Once the program is idle on a healthy station: what it holds against what was applied last.
    std::vector<std::string> JudgeLastValues(const std::vector<Applied>& record) const;

    int Judged() const { return m_nJudged; }
    int Told() const { return m_nTold; }

    static bool TellsWriteNotMade(const QString& text);
    // The unit places a link-end box names as "may not have been made" for their forced I/O.
    static std::vector<int> ForcedIoUnitsWarned(const QString& text);
    // Whether the bytes "values;masks" hold each point as given (point p: byte p / 8, bit p % 8).
    static bool Holds(const std::string& bytes, const Points& points);

private:
    struct Write {
        std::string step;
        std::string target;
        int unit = 0;
        Points points;
        double confirmedAt = 0;
        double linkEndedAt = -1;
        double appliedAt = -1;
        bool told = false;
        bool disturbed = false;
        bool judged = false;
    };
    // The first application of the write's target after its confirmation and before its link
    // ended that holds what the user set and that no earlier write of the same target took.
    void MatchApplications(const std::vector<Applied>& record);
    // The first line of the record applied twice without a reply fault to excuse it, once the
    // time a resend may take has passed (at the end: at once).
    std::string JudgeOnce(const std::vector<Applied>& record, double now, bool atEnd);
    bool UserWroteBetween(const std::string& recordedTarget, double from, double to) const;
    // Whether the user asked for two writes of the target (or releases of all forcing) since the one
    // the station applied last before `firstAt`: queued behind each other, they may reach the station
    // back to back, however long after they were asked.
    bool UserAskedTwiceSinceLastApplied(const std::string& recordedTarget, double firstAt, double againAt) const;
    bool ClearAfter(double at, double seconds) const;

    std::vector<Write> m_writes;
    CFaultSpans m_faults;
    bool m_bDialogOpen = false;
    double m_dialogClosedAt = -1;
    std::vector<double> m_disturbances;
    size_t m_nRecordJudged = 0;
    double m_linkStartedAt = 0;
    int m_nJudged = 0;
    int m_nTold = 0;
};
