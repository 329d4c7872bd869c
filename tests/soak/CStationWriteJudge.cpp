/*
 * Collects timed notes of writes, faults, link changes and box texts, and holds them against the
 * station's record given to Judge. Judge first pairs the boxes that tell a refusal with refused
 * lines, then judges the settled boxes, then the refusals not judged yet; both later passes read
 * the pairs, so the pairing must come first. Boxes are taken in the order noted, since judging one
 * marks its writes as told and so narrows what a later one can be about. A link's start must be
 * noted before its boxes, because a box copies that time when it is noted.
 */
#include "CStationWriteJudge.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>

#include "SoakSeconds.h"

namespace {

using Kind = CStationWriteJudge::Kind;
using Telling = CStationWriteJudge::Telling;

// A refusal is told within this while the link goes on, however long the user holds the boxes
// before it; when the link ends meanwhile, within this after the end.
constexpr double kTellSeconds = 30;
// A box is judged once the station's record has caught up with what the program did before it.
constexpr double kSettleSeconds = 1;
// A request may reach the station while the click that made it is still being handled.
constexpr double kMadeSlackSeconds = 0.5;
// A refusal whose reply met a spoiling fault, or the link's end, this close may never have been
// read by the program.
constexpr double kReplyFaultSeconds = 0.3;
// A box this long after a login was asked may tell a request the login's cancel left unanswered.
constexpr double kLoginSeconds = 30;
// The program binds the units again within this after they changed or the station restarted.
constexpr double kRebindSeconds = 30;

// One line of a box about one kind of write. For settings the units' list is the first capture;
// the station's own writes name no unit.
struct Wording {
    Kind kind;
    Telling telling;
    QRegularExpression pattern;
};

const std::vector<Wording>& Wordings() {
    // Group 1 takes the whole list, as in "units NO.01, NO.03", so the repeated part inside must
    // stay non-capturing. The word joiner after "NO." is optional, so text with or without it
    // matches.
    static const QString kUnits = QStringLiteral("units? (NO\\.\\x{2060}?\\d+(?:,\\s*NO\\.\\x{2060}?\\d+)*)");
    // The table also decides what is judged: a kind with no Refused row here (the Off_On cycle
    // resets, the data-storage clears, the IO-Link writes) makes RefusalsToldInBoxes false, and
    // Judge then skips its refusals. Adding such a row turns that judging on.
    static const std::vector<Wording> wordings = {
        {Kind::Settings, Telling::Refused,
         QRegularExpression(QStringLiteral("(?:refused|had an error writing) the settings of ") + kUnits)},
        {Kind::Settings, Telling::NotSent,
         QRegularExpression(QStringLiteral("settings of ") + kUnits +
                            QStringLiteral("\\s+(?:was|were) not sent"))},
        {Kind::Settings, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("settings of ") + kUnits +
                            QStringLiteral("\\s+may not have been made"))},
        {Kind::Clock, Telling::Refused,
         QRegularExpression(
             QStringLiteral("The KS (?:refused the change to its clock|had an error setting its clock)"))},
        {Kind::Clock, Telling::NotSent,
         QRegularExpression(QStringLiteral("The change to the KS clock was not sent"))},
        {Kind::Clock, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("The change to the KS clock may not have been made"))},
        {Kind::LogClear, Telling::Refused,
         QRegularExpression(QStringLiteral(
             "The KS (?:refused to clear its error log|had an error clearing its error log)"))},
        {Kind::LogClear, Telling::NotSent,
         QRegularExpression(QStringLiteral("The clearing of the KS error log was not sent"))},
        {Kind::LogClear, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("The KS error log may not have been cleared"))},
        {Kind::LatchReset, Telling::Refused,
         QRegularExpression(
             QStringLiteral("The KS (?:refused the latch reset|had an error with the latch reset)"))},
        {Kind::LatchReset, Telling::NotSent,
         QRegularExpression(QStringLiteral("The latch reset was not sent"))},
        {Kind::LatchReset, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("The latch reset may not have been made"))},
        {Kind::OnCountsClear, Telling::NotSent,
         QRegularExpression(QStringLiteral("Off_On cycle resets? of ") + kUnits +
                            QStringLiteral("\\s+(?:was|were) not sent"))},
        {Kind::OnCountsClear, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("Off_On cycle resets? of ") + kUnits +
                            QStringLiteral("\\s+may not have been made"))},
        {Kind::DataStorageClear, Telling::NotSent,
         QRegularExpression(QStringLiteral("clearing of the data storage of ") + kUnits +
                            QStringLiteral("\\s+(?:was|were) not sent"))},
        {Kind::DataStorageClear, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("The data storage of ") + kUnits +
                            QStringLiteral("\\s+may not have been cleared"))},
        {Kind::DeviceScan, Telling::Refused,
         QRegularExpression(QStringLiteral("The KS (?:refused the device scan|had an error with the device scan)"))},
        {Kind::DeviceScan, Telling::NotSent,
         QRegularExpression(QStringLiteral("The device scan was not sent"))},
        {Kind::DeviceScan, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("The device scan may not have been made"))},
        {Kind::IolinkWrite, Telling::NotSent,
         QRegularExpression(QStringLiteral("IO-Link parameters of ") + kUnits +
                            QStringLiteral("\\s+(?:was|were) not sent"))},
        {Kind::IolinkWrite, Telling::MayNotHaveBeenMade,
         QRegularExpression(QStringLiteral("IO-Link parameters of ") + kUnits +
                            QStringLiteral("\\s+may not have been made"))},
    };
    return wordings;
}

std::string TellingName(Telling telling) {
    switch (telling) {
        case Telling::Refused:
            return "refused";
        case Telling::NotSent:
            return "not sent";
        case Telling::MayNotHaveBeenMade:
            return "maybe not made";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // of an enumerator left out.
    return {};
}

}  // namespace

void CStationWriteJudge::NoteWrite(std::string step, Kind kind, int unit, double now) {
    // A toldAt of -1 means that no box told the write yet; toldAs has no meaning until toldAt is
    // set, and is read only after that test.
    m_writes.push_back({std::move(step), kind, unit, now, -1, Telling::Refused});
}

void CStationWriteJudge::NoteReplyFault(double now) {
    m_replyFaults.Note(now);
}

void CStationWriteJudge::NoteSwallowing(double now) {
    m_swallowing.Note(now);
}

void CStationWriteJudge::NoteLoginAsked(double now) {
    m_logins.Note(now);
}

void CStationWriteJudge::NoteDisturbed(double now) {
    m_disturbances.push_back(now);
}

void CStationWriteJudge::NoteLinkStarted(double now) {
    // Boxes noted before keep the start they copied, so a new link does not change which writes
    // they can be about.
    m_linkStartedAt = now;
}

void CStationWriteJudge::NoteLinkEnded(double now) {
    m_linkEnds.push_back(now);
}

std::string CStationWriteJudge::Name(Kind kind) {
    switch (kind) {
        case Kind::Settings:
            return "settings";
        case Kind::Clock:
            return "clock write";
        case Kind::LogClear:
            return "error-log clear";
        case Kind::LatchReset:
            return "latch reset";
        case Kind::OnCountsClear:
            return "Off_On cycle reset";
        case Kind::DataStorageClear:
            return "data-storage clear";
        case Kind::IolinkWrite:
            return "IO-Link parameter write";
        case Kind::DeviceScan:
            return "device scan";
    }
    return {};
}

bool CStationWriteJudge::NamesUnit(Kind kind) {
    // Must agree with Wordings: the kinds excluded here have patterns without a unit list, so
    // their boxes carry unit 0, and their writes and record lines must carry 0 too or nothing
    // would match.
    return kind != Kind::Clock && kind != Kind::LogClear && kind != Kind::LatchReset && kind != Kind::DeviceScan;
}

std::string CStationWriteJudge::Subject(Kind kind, int unit) {
    return "the " + Name(kind) + (NamesUnit(kind) ? " of unit NO." + std::to_string(unit) : std::string());
}

bool CStationWriteJudge::RefusalsToldInBoxes(Kind kind) {
    return std::any_of(Wordings().begin(), Wordings().end(), [kind](const Wording& wording) {
        return wording.kind == kind && wording.telling == Telling::Refused;
    });
}

std::vector<CStationWriteJudge::Told> CStationWriteJudge::TellingsOf(const QString& text) {
    static const QRegularExpression kUnit(QStringLiteral("NO\\.\\x{2060}?(\\d+)"));
    std::vector<Told> tellings;
    for (const Wording& wording : Wordings()) {
        // One text may hold several lines, of one wording or of many, so every pattern is run over
        // all of it. The tellings come out in the table's order, not the text's.
        for (auto line = wording.pattern.globalMatch(text); line.hasNext();) {
            const QRegularExpressionMatch match = line.next();
            // A pattern without the unit list has no capturing group, so the last captured index
            // is 0, the whole match. Such a line becomes one telling of unit 0.
            if (match.lastCapturedIndex() < 1) {
                tellings.push_back({wording.kind, 0, wording.telling});
                continue;
            }
            // The list is split into one telling for each unit: "NO.01, NO.03" gives units 1 and
            // 3, as toInt drops the leading zero.
            for (auto unit = kUnit.globalMatch(match.captured(1)); unit.hasNext();)
                tellings.push_back({wording.kind, unit.next().captured(1).toInt(), wording.telling});
        }
    }
    return tellings;
}

void CStationWriteJudge::NoteBox(const QString& text, double now) {
    // A text naming two units becomes two boxes with the same time, each paired and judged on its
    // own.
    for (const Told& told : TellingsOf(text))
        m_boxes.push_back({told, now, m_linkStartedAt, std::nullopt, false});
}

int CStationWriteJudge::WritesMade(Kind kind) const {
    return static_cast<int>(std::count_if(m_writes.begin(), m_writes.end(),
                                          [kind](const Write& write) { return write.kind == kind; }));
}

int CStationWriteJudge::RefusalsJudged(Kind kind) const {
    // Looked up with find, as operator[] would insert an entry and cannot be used in a const
    // method; a kind not judged yet counts 0.
    const auto judged = m_refusalsJudged.find(kind);
    return judged == m_refusalsJudged.end() ? 0 : judged->second;
}

int CStationWriteJudge::BoxesJudged(Kind kind) const {
    const auto judged = m_boxesJudged.find(kind);
    return judged == m_boxesJudged.end() ? 0 : judged->second;
}

// An empty CNT or "0000" matches nothing, not even the line itself, so callers must test for the
// same line apart. With a real CNT, lines at 100 and 125 are one request, while the same CNT at
// 131 is taken as a new one.
bool CStationWriteJudge::SameRequest(const Received& one, const Received& other) {
    // The web's requests carry no CNT of their own; a serial CNT counts round within minutes.
    return one.kind == other.kind && one.unit == other.unit && !one.cnt.empty() && one.cnt != "0000" &&
           one.cnt == other.cnt && std::abs(one.at - other.at) <= kTellSeconds;
}

bool CStationWriteJudge::OneRefusal(const Received& one, const Received& other) {
    // Lines without a usable CNT can be known again only by kind, unit and time, as the record is
    // handed in anew at each call. Two such refusals of one unit at the same instant therefore
    // count as one.
    const bool sameLine = Of(one, other.kind, other.unit) && one.at == other.at && one.cnt == other.cnt;
    return sameLine || SameRequest(one, other);
}

bool CStationWriteJudge::DisturbedBetween(double from, double to) const {
    return std::any_of(m_disturbances.begin(), m_disturbances.end(),
                       [&](double at) { return at >= from && at <= to; });
}

// Link ends can push the deadline on repeatedly. A refusal at 100 is due by 130; an end at 110
// moves that to 140, and another at 135 to 165. The ends must be in time order for this, since
// each is compared with the deadline reached so far.
double CStationWriteJudge::Deadline(double refusedAt) const {
    double deadline = refusedAt + kTellSeconds;
    for (double ended : m_linkEnds)
        if (ended >= refusedAt && ended <= deadline) deadline = std::max(deadline, ended + kTellSeconds);
    return deadline;
}

// Both ends of the span count: a disturbance at the very moment of the write or of the box rules
// the write out.
bool CStationWriteJudge::OnLinkOfBox(const Write& write, const Box& box) const {
    return write.kind == box.told.kind && write.unit == box.told.unit && write.madeAt >= box.linkStartedAt &&
           write.madeAt <= box.at && !DisturbedBetween(write.madeAt, box.at);
}

// The pointers lead into m_writes, so they hold only until NoteWrite adds another. They keep the
// order in which the writes were noted, which lets JudgeBox take the last one from the back.
std::vector<CStationWriteJudge::Write*> CStationWriteJudge::Candidates(const Box& box) {
    std::vector<Write*> candidates;
    for (Write& write : m_writes) {
        // The comparison is strict so that boxes noted at the same moment do not take writes from
        // each other: a write told at 40 is still a candidate for another box at 40.
        const bool told = write.toldAt >= 0 && write.toldAt < box.at;
        if (OnLinkOfBox(write, box) && !told) candidates.push_back(&write);
    }
    return candidates;
}

bool CStationWriteJudge::EachReceivedOnItsOwn(const Box& box, const std::vector<Write*>& candidates,
                                              const std::vector<Received>& record) const {
    std::set<size_t> taken;
    std::set<const Write*> received;
    // All writes on the box's link take a line, also those told before; otherwise an earlier
    // write's receipt could be credited to a candidate. With writes at 10 and 20 and a single line
    // at 10.2, the first takes it and the second stays unreceived, so "not sent" can be true.
    for (const Write& write : m_writes) {
        if (!OnLinkOfBox(write, box)) continue;
        for (size_t index = 0; index < record.size(); ++index) {
            const Received& line = record[index];
            // The slack lets a line come shortly before its write was noted: for a write at 20, a
            // line at 19.6 counts and one at 19.4 does not.
            if (!Of(line, write.kind, write.unit) || line.at < write.madeAt - kMadeSlackSeconds ||
                line.at > box.at || taken.count(index) != 0)
                continue;
            // The request's other lines are used up with it, or a resend would pass as the receipt
            // of the next write. The test on the index is needed because SameRequest is false for
            // a line without a CNT, even against itself.
            for (size_t other = 0; other < record.size(); ++other)
                if (other == index || SameRequest(record[other], line)) taken.insert(other);
            received.insert(&write);
            break;
        }
    }
    // An empty list would give true, so JudgeBox returns before asking when there are no
    // candidates.
    return std::all_of(candidates.begin(), candidates.end(),
                       [&](const Write* write) { return received.count(write) != 0; });
}

bool CStationWriteJudge::AnyReceived(const std::vector<Write*>& writes, const std::vector<Received>& record,
                                     double until) const {
    // Here one line may serve several writes: a single possible receipt is enough to clear a "may
    // not have been made" box, so nothing is marked as taken.
    return std::any_of(writes.begin(), writes.end(), [&](const Write* write) {
        return std::any_of(record.begin(), record.end(), [&](const Received& line) {
            return Of(line, write->kind, write->unit) && line.at >= write->madeAt - kMadeSlackSeconds &&
                   line.at <= until;
        });
    });
}

void CStationWriteJudge::PairRefusedBoxes(const std::vector<Received>& record) {
    for (Box& box : m_boxes) {
        // A pair once made is kept over later calls, so a refusal that box tells is not given to
        // another.
        if (box.refusal || box.told.telling != Telling::Refused) continue;
        // The latest first: a refusal left untold, or excused long ago, must not take the box
        // that tells the refusal just made.
        for (size_t index = record.size(); index-- > 0;) {
            // Walking from the back finds the latest refusal only if the record is in time order.
            const Received& line = record[index];
            if (!line.refused || !Of(line, box.told.kind, box.told.unit) || line.at > box.at) continue;
            // A box may pair for a further 30 seconds past the deadline. For a refusal at 100, due
            // by 130, a box at 150 pairs but is too late for JudgeRefusal, so the lateness is
            // reported once and the box is not also called a refusal told twice. A box at 165 no
            // longer pairs.
            if (box.at > Deadline(line.at) + kTellSeconds) continue;
            // A refused request of several lines, or sent again, is one refusal.
            const bool taken = std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Box& other) {
                return other.refusal && OneRefusal(*other.refusal, line);
            });
            if (taken) continue;
            box.refusal = line;
            break;
        }
    }
}

bool CStationWriteJudge::TakenByAnotherCopy(const std::vector<Received>& record, size_t refused) {
    // The refused line cannot match itself, as only lines not refused are looked at; without a
    // usable CNT no copy is ever found.
    return std::any_of(record.begin(), record.end(), [&](const Received& copy) {
        return !copy.refused && SameRequest(copy, record[refused]);
    });
}

std::string CStationWriteJudge::JudgeRefusedBox(const Box& box) const {
    if (box.refusal) return {};
    // Until the program has bound changed units again the places it names and the station's
    // differ, and a station refuses a write to a unit it no longer has there on its own; a login
    // the user cancelled leaves a request unanswered, which the program may count as refused.
    if (DisturbedBetween(box.at - kRebindSeconds, box.at) ||
        m_logins.Meets(box.at - kLoginSeconds, box.at, true))
        return {};
    return "a box at " + Seconds(box.at) + " told " + Subject(box.told.kind, box.told.unit) +
           " as refused, but every refusal of it the station made by then was told already: a refusal told "
           "twice, "
           "or one never made" +
           History(box.told.kind, box.told.unit);
}

std::string CStationWriteJudge::JudgeBox(Box& box, const std::vector<Received>& record) {
    // Set before any verdict, so a box that is excused is not judged or counted again at the next
    // call.
    box.judged = true;
    ++m_boxesJudged[box.told.kind];
    // Returns before the candidates are marked: a box telling a refusal uses up a line of the
    // record through its pair, and leaves toldAt of the writes alone.
    if (box.told.telling == Telling::Refused) return JudgeRefusedBox(box);
    const std::vector<Write*> candidates = Candidates(box);
    // Earlier boxes that told a write as maybe not made: one box names a kind for every write of
    // it then in flight, so a later one may be about any of them too.
    std::vector<Write*> mayBeAbout = candidates;
    // These cannot repeat a candidate: a candidate was not told before this box, while these were.
    for (Write& write : m_writes)
        if (OnLinkOfBox(write, box) && write.toldAt >= 0 && write.toldAt < box.at &&
            write.toldAs == Telling::MayNotHaveBeenMade)
            mayBeAbout.push_back(&write);
    // Marked before any excuse below can return, so an excused box still uses up its writes for
    // later boxes.
    for (Write* write : candidates) {
        write->toldAt = box.at;
        write->toldAs = box.told.telling;
    }
    // No write is left to hold against the box: none was made on its link, or each was disturbed
    // since or told earlier.
    if (candidates.empty()) return {};
    const std::string subject = Subject(box.told.kind, box.told.unit);
    const Write& last = *candidates.back();
    if (box.told.telling == Telling::NotSent) {
        // A single candidate without a receipt of its own is enough to let the box stand, as it
        // may be the one meant.
        if (!OneRequestEach(box.told.kind) || !EachReceivedOnItsOwn(box, candidates, record)) return {};
        return "a box at " + Seconds(box.at) + " told " + subject +
               " as not sent, but the station received each write of it made since the link began: the last, "
               "of step \"" +
               last.step + "\", made at " + Seconds(last.madeAt) + History(box.told.kind, box.told.unit);
    }
    // The writes told before were appended after the candidates, so the front need not be the
    // earliest. With a candidate made at 50 and a told one at 20, the swallowing is looked for
    // from 20.
    double firstMade = box.at;
    for (const Write* write : mayBeAbout) firstMade = std::min(firstMade, write->madeAt);
    // A line up to a second after the box still clears it: for a box at 60, one at 60.8 does.
    // Judge waits that same second before it judges a box, except at the end.
    if (AnyReceived(mayBeAbout, record, box.at + kSettleSeconds) ||
        m_swallowing.Meets(firstMade, box.at, false))
        return {};
    // Once the units changed on the link, the program writes to the places it bound before: the
    // station receives such a write at a unit of another kind, and its record of the kind shows none.
    if (NamesUnit(box.told.kind) && DisturbedBetween(box.linkStartedAt, box.at)) return {};
    return "a box at " + Seconds(box.at) + " told " + subject +
           " as maybe not made, but the station never received one made since the link began (the last, of "
           "step \"" +
           last.step + "\", made at " + Seconds(last.madeAt) +
           ") and nothing could swallow one on its way: it never left the program, which is \"was not "
           "sent\"" +
           History(box.told.kind, box.told.unit);
}

std::string CStationWriteJudge::JudgeRefusal(const std::vector<Received>& record, size_t index, double now,
                                             bool atEnd) {
    const Received& refusal = record[index];
    const double deadline = Deadline(refusal.at);
    const bool toldInTime = std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Box& box) {
        return box.refusal && OneRefusal(*box.refusal, refusal) && box.at <= deadline;
    });
    const bool linkEndedOnIt = std::any_of(m_linkEnds.begin(), m_linkEnds.end(), [&](double ended) {
        return ended >= refusal.at - kReplyFaultSeconds && ended <= refusal.at + kReplyFaultSeconds;
    });
    // Each of these makes a missing box explainable. For a refusal at 100 due by 130, a
    // disturbance from 70 to 130 excuses it, but a link end only from 99.7 to 100.3.
    const bool excused =
        m_replyFaults.Meets(refusal.at - kReplyFaultSeconds, refusal.at + kReplyFaultSeconds, false) ||
        linkEndedOnIt || DisturbedBetween(refusal.at - kRebindSeconds, deadline) ||
        TakenByAnotherCopy(record, index);
    // Still open: left unmarked, so the next call looks at it again. A box in time or an excuse
    // settles it at once, without waiting for the deadline.
    if (!toldInTime && !excused && now <= deadline && !atEnd) return {};
    // The lines of one refused request are one refusal.
    m_judgedRefusals.push_back(refusal);
    ++m_refusalsJudged[refusal.kind];
    // At the end of the run a refusal whose deadline has not passed is counted but not failed: one
    // at 100 with the run over at 120 could still have been told by 130.
    if (toldInTime || excused || now <= deadline) return {};
    return "the station refused " + Subject(refusal.kind, refusal.unit) + " at " + Seconds(refusal.at) +
           ", and no box told it by " + Seconds(deadline) + History(refusal.kind, refusal.unit);
}

std::string CStationWriteJudge::History(Kind kind, int unit) const {
    // Appended piece by piece, as g++ 12 at -O3 draws a false -Wrestrict from a chain of +.
    std::string history = " (made:";
    for (const Write& write : m_writes)
        if (write.kind == kind && write.unit == unit) history.append(" ").append(Seconds(write.madeAt));
    history.append("; received:");
    for (const Received& line : m_lastRecord) {
        if (!Of(line, kind, unit)) continue;
        history.append(" ").append(Seconds(line.at));
        if (line.refused) history.append(" refused");
    }
    history.append("; boxes:");
    for (const Box& box : m_boxes)
        if (box.told.kind == kind && box.told.unit == unit)
            history.append(" ").append(Seconds(box.at)).append(" ").append(TellingName(box.told.telling));
    return history.append(")");
}

std::vector<std::string> CStationWriteJudge::Judge(const std::vector<Received>& record, double now,
                                                   bool atEnd) {
    // Kept for History, which the failure messages below call without being given the record.
    m_lastRecord = record;
    PairRefusedBoxes(record);
    std::vector<std::string> failures;
    for (Box& box : m_boxes) {
        // A box not settled yet stays unjudged for a later call: one at 60 is taken once now
        // reaches 61, or at the end whatever its age.
        if (box.judged || (!atEnd && now - box.at < kSettleSeconds)) continue;
        if (std::string failure = JudgeBox(box, record); !failure.empty())
            failures.push_back(std::move(failure));
    }
    for (size_t index = 0; index < record.size(); ++index) {
        // Compared through OneRefusal and not by index, so the further lines of a refused request
        // are skipped once its first was judged, also in later calls where the places have moved.
        if (!record[index].refused || !RefusalsToldInBoxes(record[index].kind) ||
            std::any_of(m_judgedRefusals.begin(), m_judgedRefusals.end(),
                        [&](const Received& judged) { return OneRefusal(judged, record[index]); }))
            continue;
        if (std::string failure = JudgeRefusal(record, index, now, atEnd); !failure.empty())
            failures.push_back(std::move(failure));
    }
    return failures;
}
