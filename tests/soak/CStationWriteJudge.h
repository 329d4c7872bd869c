#pragma once

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CFaultSpans.h"

// What the boxes tell of the soak user's writes to the station other than forced I/O (a unit's
// settings, the station's own writes: its clock, its error log's clear, the latch reset; a unit's
// clears; an IO-Link master's ISDU writes and its device scan), judged by the station's own record of the
// writes it received and refused (tests/sim), on the soak's clock in seconds. Each kind of write, and each
// unit of a kind that names units, is judged on its own:
//  - each write the station refused is told as refused (or as the station's error) within a
//    bound after the refusal (or, when the link ended meanwhile, within that bound after the
//    end); each such box is paired with the latest refusal of its kind and unit not told yet, so
//    a box with none left to tell tells a refusal twice or one never made. A clear's refusal box
//    names its unit apart (CClearJudge judges it) and a device's refusal of an ISDU write is told
//    in the window that wrote: their refusals are not judged here;
//  - "was not sent" never names a write of which the station received each the user made on the
//    box's link and no earlier box told (not judged of ISDU writes, which may take several mails);
//  - "may not have been made" never names writes the station received none of while nothing
//    could swallow a request on its way (a deaf station, a login asked, the station killed): the
//    program then knows they never left.
// Boxes name units by their place ("NO.01"); nothing is judged of a write once the units changed
// or the station was killed since it.
class CStationWriteJudge {
public:
    enum class Kind {
        Settings,
        Clock,
        LogClear,
        LatchReset,
        OnCountsClear,
        DataStorageClear,
        IolinkWrite,
        DeviceScan
    };
    enum class Telling { Refused, NotSent, MayNotHaveBeenMade };
    // A write the station received: of a unit (its place in unit), or one whose boxes name no unit
    // (unit 0: the station's own, a device scan). A write of several lines, or one sent again, shows as the
    // lines of one CNT.
    struct Received {
        Kind kind = Kind::Settings;
        int unit = 0;
        double at = 0;
        bool refused = false;
        std::string cnt;
    };
    // What one line of a box tells.
    struct Told {
        Kind kind = Kind::Settings;
        int unit = 0;
        Telling telling = Telling::Refused;
        bool operator==(const Told&) const = default;
    };
    static constexpr Kind kKinds[] = {Kind::Settings,    Kind::Clock,         Kind::LogClear,
                                      Kind::LatchReset,  Kind::OnCountsClear, Kind::DataStorageClear,
                                      Kind::IolinkWrite, Kind::DeviceScan};

    // The user made a write (the click that sends it landed): of step `step`.
    void NoteWrite(std::string step, Kind kind, int unit, double now);
    // A fault kept or spoiled the station's replies.
    void NoteReplyFault(double now);
    // A request may leave the program and never reach the station: down, deaf, a login asked.
    void NoteSwallowing(double now);
    // A login was asked: a request the user's cancel left unanswered may be told as refused.
    void NoteLoginAsked(double now);
    // The units changed or the station was killed.
    void NoteDisturbed(double now);
    void NoteLinkStarted(double now);
    void NoteLinkEnded(double now);
    void NoteBox(const QString& text, double now);
    // Judges the refusals and boxes that have settled by now (every one at the end).
    std::vector<std::string> Judge(const std::vector<Received>& record, double now, bool atEnd);

    int WritesMade(Kind kind) const;
    int RefusalsJudged(Kind kind) const;
    int BoxesJudged(Kind kind) const;
    static std::string Name(Kind kind);

    // What each line of a box tells of these writes.
    static std::vector<Told> TellingsOf(const QString& text);

private:
    struct Write {
        std::string step;
        Kind kind = Kind::Settings;
        int unit = 0;
        double madeAt = 0;
        double toldAt = -1;
        Telling toldAs = Telling::Refused;
    };
    struct Box {
        Told told;
        double at = 0;
        double linkStartedAt = 0;
        // The refusal it tells; none yet. Kept as the line itself: the record is merged from the
        // station's lists at each look, so a line's place in it may move.
        std::optional<Received> refusal;
        bool judged = false;
    };

    static bool Of(const Received& line, Kind kind, int unit) {
        return line.kind == kind && line.unit == unit;
    }
    // Whether the boxes tell a refusal of the kind: its refusals are judged here.
    static bool RefusalsToldInBoxes(Kind kind);
    // Whether each write of the kind is one request, so that its receipt shows all of it reached
    // the station: an ISDU write may go as more than one mail, each in the record.
    static bool OneRequestEach(Kind kind) { return kind != Kind::IolinkWrite; }
    // Whether two lines of the record are of one request: its lines, or a resend, share the CNT.
    static bool SameRequest(const Received& one, const Received& other);
    // Whether two lines are one refusal: the same line, or lines of one request.
    static bool OneRefusal(const Received& one, const Received& other);
    bool DisturbedBetween(double from, double to) const;
    double Deadline(double refusedAt) const;
    // Whether the write is of the box's kind and unit, made on its link before it, and not
    // disturbed since.
    bool OnLinkOfBox(const Write& write, const Box& box) const;
    std::vector<Write*> Candidates(const Box& box);
    // Whether the station received each candidate, one request of the record for each: every
    // write on the box's link, in the order made, takes its own first.
    bool EachReceivedOnItsOwn(const Box& box, const std::vector<Write*>& candidates,
                              const std::vector<Received>& record) const;
    bool AnyReceived(const std::vector<Write*>& writes, const std::vector<Received>& record,
                     double until) const;
    void PairRefusedBoxes(const std::vector<Received>& record);
    // Another copy of the refused request (a resend) was taken: the program, which keeps the first
    // answer it reads, may tell it either way.
    static bool TakenByAnotherCopy(const std::vector<Received>& record, size_t refused);
    std::string JudgeBox(Box& box, const std::vector<Received>& record);
    std::string JudgeRefusedBox(const Box& box) const;
    std::string JudgeRefusal(const std::vector<Received>& record, size_t index, double now, bool atEnd);
    // What the station received of a kind and unit, and the boxes that told of it.
    std::string History(Kind kind, int unit) const;
    // Whether the kind is written to a unit, so that its boxes and the record name one.
    static bool NamesUnit(Kind kind);
    static std::string Subject(Kind kind, int unit);

    std::vector<Write> m_writes;
    std::vector<Box> m_boxes;
    std::vector<Received> m_lastRecord;
    std::vector<Received> m_judgedRefusals;
    CFaultSpans m_replyFaults;
    CFaultSpans m_swallowing;
    CFaultSpans m_logins;
    std::vector<double> m_disturbances;
    std::vector<double> m_linkEnds;
    double m_linkStartedAt = 0;
    std::map<Kind, int> m_refusalsJudged;
    std::map<Kind, int> m_boxesJudged;
};
