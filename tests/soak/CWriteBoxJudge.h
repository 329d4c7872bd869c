#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "CFaultSpans.h"
#include "CWriteLedger.h"

// What the boxes tell of the soak user's forced-I/O writes, judged by the station's own records
// of the writes it applied and of those it refused (tests/sim), on the soak's clock in seconds:
//  - a write the station refused is told as refused in a box within a bound after the refusal
//    (or, when the link ended meanwhile, within the time a link-end box takes to open);
//  - a refusal is told once: a unit is never told as refused more often than the station
//    refused writes to it;
//  - "was not sent" never names a unit whose writes the station all received;
//  - "may not have been made" never names a unit whose writes, each sent as one request, the
//    station never received while nothing could swallow a request on its way (a deaf station, a
//    login asked, the station killed): the program then knows they never left.
// A box names units by their place ("NO.03"), so only the units the user wrote to are judged, and
// nothing once the units changed or the station was killed since the write.
class CWriteBoxJudge {
public:
    using Applied = CWriteLedger::Applied;
    using Points = CWriteLedger::Points;
    enum class Telling { Refused, NotSent, MayNotHaveBeenMade };

    // The user confirmed a write of the target (as the station names it: "(2C100002) forced
    // output") to the unit at place `unit`; oneRequest when it goes out as one line or one HTTP
    // request, so that the station's record shows whether it left.
    void Confirm(std::string step, std::string target, int unit, Points points, bool oneRequest, double now);
    // A reply fault was on (delayMs 0: replies kept or spoiled, else only late).
    void NoteReplyFault(double now, int delayMs);
    // A request may leave the program and never reach the station: down, deaf, a login asked.
    void NoteSwallowing(double now);
    // The units changed or the station was killed.
    void NoteDisturbed(double now);
    // The user confirmed a release of all forcing: it writes every unit, so the writes before it
    // are disturbed, and a box may tell it for any unit.
    void NoteRelease(double now);
    void NoteLinkStarted(double now);
    void NoteLinkEnded(double now);
    void NoteBox(const QString& text, double now);
    // Judges the boxes and refusals that have settled by now (every one at the end).
    std::vector<std::string> Judge(const std::vector<Applied>& applied, const std::vector<Applied>& refused, double now,
                                   bool atEnd);
    int RefusalsJudged() const { return m_nRefusalsJudged; }
    int BoxesJudged() const { return m_nBoxesJudged; }

    // The unit places a box tells so for their forced I/O ("the forced I/O of units NO.01, NO.03
    // may not have been made").
    static std::vector<int> UnitsTold(const QString& text, Telling telling);

private:
    struct Write {
        std::string step;
        std::string target;
        int unit = 0;
        Points points;
        bool oneRequest = false;
        double confirmedAt = 0;
        double disturbedAt = -1;
        double toldAt = -1;
        Telling toldAs = Telling::Refused;  // what the box at toldAt said of it
        bool refusalJudged = false;
    };
    struct Release {
        double confirmedAt = 0;
        // The box that told it for a unit first, by the unit.
        std::map<int, double> toldAt;
    };
    struct Box {
        Telling telling = Telling::Refused;
        int unit = 0;
        double at = 0;
        double linkStartedAt = 0;
        bool judged = false;
    };
    static bool IsTarget(const std::string& recorded, const std::string& target);
    // Whether the record line is a receipt of the write: its target, after its confirmation, its
    // bytes holding what the user set (a refused line of a write of several lines carries none).
    static bool ReceiptOf(const Write& write, const Applied& line);
    // Whether two lines of the record are of one request: the lines of a write of several lines
    // share their CNT.
    static bool SameRequest(const Applied& one, const Applied& other);
    // Whether the station received each of the candidates of the box, one request of the record
    // for each: every write of the unit on the box's link, in the order confirmed, takes its own
    // first, so that a line of an earlier write is not taken for a later one alike.
    bool EachReceivedOnItsOwn(const Box& box, const std::vector<Write*>& candidates, const std::vector<Applied>& applied,
                              const std::vector<Applied>& refused) const;
    static bool Received(const Write& write, const std::vector<Applied>& applied, const std::vector<Applied>& refused,
                         double until);
    bool DisturbedBetween(double from, double to) const;
    double LastDisturbanceBefore(double at) const;
    // Whether the write is of the box's unit, confirmed on its link before it and not disturbed
    // before it.
    static bool OnLinkOfBox(const Write& write, const Box& box);
    // The unit's writes the box may be about: those on its link not told by an earlier box.
    std::vector<Write*> Candidates(const Box& box);
    // The writes a box's "may not have been made" may be about: its candidates, and those an
    // earlier such box of the link was credited with. A box tells each request once, but one box
    // names a unit for all its writes: an earlier box told at once (a reply unreadable) may have
    // been about one of them only, and this one, at the link's end, about another then in flight.
    std::vector<Write*> MayNotBeMadeCandidates(const Box& box, std::vector<Write*> candidates);
    // Whether a release confirmed on the box's link, not told for its unit by an earlier box, may
    // be what the box tells of the unit; such a release counts as told by it. The unit's writes
    // after it cannot be told apart from it then.
    bool MayTellARelease(const Box& box);
    std::string JudgeBox(Box& box, const std::vector<Applied>& applied, const std::vector<Applied>& refused);
    // The station's refusals of the target's unit in (from, to], a write of several lines refused
    // line by line counted once.
    static int RefusalsOf(const std::string& target, const std::vector<Applied>& refused, double from, double to);
    std::string JudgeRefusal(Write& write, const Applied& refusal, double now, bool atEnd);
    bool ToldRefusedBetween(int unit, double from, double to) const;

    std::vector<Write> m_writes;
    std::vector<Box> m_boxes;
    std::vector<Release> m_releases;
    CFaultSpans m_replyFaults;
    CFaultSpans m_swallowing;
    std::vector<double> m_disturbances;
    std::vector<double> m_linkEnds;
    double m_linkStartedAt = 0;
    int m_nRefusalsJudged = 0;
    int m_nBoxesJudged = 0;
};
