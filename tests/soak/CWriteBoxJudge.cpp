#include "CWriteBoxJudge.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <utility>

#include "SoakSeconds.h"

namespace {

// A box is judged once the station's record has caught up with what the program did before it.
constexpr double kSettleSeconds = 1;
// A write's line may reach the station while the click on Yes is still being handled, before the
// soak notes the confirmation.
constexpr double kConfirmSlackSeconds = 0.5;
// A refusal is told within this while the link goes on, however long the user holds the boxes
// before it; when the link ends meanwhile, within this after the end.
constexpr double kTellRefusalSeconds = 30;
constexpr double kLinkEndTellSeconds = 30;
// The program binds the units again within this after they changed or the station restarted.
constexpr double kRebindSeconds = 30;
// A refusal whose reply met a spoiling fault this close may never have reached the program.
constexpr double kReplyFaultSeconds = 0.3;

// "(2C100002) forced" of "(2C100002) forced output": both sides of the unit, as a box names them.
std::string UnitForcing(const std::string& target) { return target.substr(0, target.find(')') + 1) + " forced"; }

}  // namespace

void CWriteBoxJudge::Confirm(std::string step, std::string target, int unit, Points points, bool oneRequest, double now) {
    Write write;
    write.step = std::move(step);
    write.target = std::move(target);
    write.unit = unit;
    write.points = std::move(points);
    write.oneRequest = oneRequest;
    write.confirmedAt = now;
    m_writes.push_back(std::move(write));
}

void CWriteBoxJudge::NoteReplyFault(double now, int delayMs) { m_replyFaults.Note(now, delayMs); }

void CWriteBoxJudge::NoteSwallowing(double now) { m_swallowing.Note(now); }

void CWriteBoxJudge::NoteDisturbed(double now) {
    m_disturbances.push_back(now);
    for (Write& write : m_writes)
        if (write.confirmedAt <= now && write.disturbedAt < 0) write.disturbedAt = now;
}

void CWriteBoxJudge::NoteRelease(double now) {
    NoteDisturbed(now);
    m_releases.push_back({now, {}});
}

void CWriteBoxJudge::NoteLinkStarted(double now) { m_linkStartedAt = now; }

void CWriteBoxJudge::NoteLinkEnded(double now) { m_linkEnds.push_back(now); }

std::vector<int> CWriteBoxJudge::UnitsTold(const QString& text, Telling telling) {
    // One unit's line names it ("of unit NO.03 may"), the line of several names each, maybe on
    // lines of their own ("of units NO.01, NO.03 may"), with a word joiner after each "NO." of a list.
    static const QString kUnits = QStringLiteral("units? (NO\\.\\x{2060}?\\d+(?:,\\s*NO\\.\\x{2060}?\\d+)*)");
    // A refusal by an HTTP 5xx is the station's error ("had an error writing").
    static const QRegularExpression kRefused(QStringLiteral("(?:refused|had an error writing) the forced I/O of ") + kUnits);
    static const QRegularExpression kNotSent(QStringLiteral("forced I/O of ") + kUnits + QStringLiteral("\\s+(?:was|were) not sent"));
    static const QRegularExpression kMayNot(QStringLiteral("forced I/O of ") + kUnits +
                                            QStringLiteral("\\s+may not have been made"));
    static const QRegularExpression kUnit(QStringLiteral("NO\\.\\x{2060}?(\\d+)"));
    const QRegularExpression& told = telling == Telling::Refused   ? kRefused
                                     : telling == Telling::NotSent ? kNotSent
                                                                   : kMayNot;
    std::vector<int> units;
    for (auto line = told.globalMatch(text); line.hasNext();) {
        const QString named = line.next().captured(1);
        for (auto unit = kUnit.globalMatch(named); unit.hasNext();) units.push_back(unit.next().captured(1).toInt());
    }
    return units;
}

void CWriteBoxJudge::NoteBox(const QString& text, double now) {
    for (Telling telling : {Telling::Refused, Telling::NotSent, Telling::MayNotHaveBeenMade})
        for (int unit : UnitsTold(text, telling)) m_boxes.push_back({telling, unit, now, m_linkStartedAt, false});
}

bool CWriteBoxJudge::IsTarget(const std::string& recorded, const std::string& target) {
    return recorded.ends_with(target);
}

bool CWriteBoxJudge::ReceiptOf(const Write& write, const Applied& line) {
    return IsTarget(line.target, write.target) && line.at >= write.confirmedAt - kConfirmSlackSeconds &&
           (line.bytes.empty() || write.points.empty() || CWriteLedger::Holds(line.bytes, write.points));
}

bool CWriteBoxJudge::Received(const Write& write, const std::vector<Applied>& applied, const std::vector<Applied>& refused,
                              double until) {
    const auto receipt = [&](const Applied& line) { return line.at <= until && ReceiptOf(write, line); };
    return std::any_of(applied.begin(), applied.end(), receipt) || std::any_of(refused.begin(), refused.end(), receipt);
}

bool CWriteBoxJudge::SameRequest(const Applied& one, const Applied& other) {
    return one.target == other.target && one.life == other.life && one.cnt == other.cnt && !one.cnt.empty() &&
           one.cnt != "0000";
}

bool CWriteBoxJudge::EachReceivedOnItsOwn(const Box& box, const std::vector<Write*>& candidates,
                                          const std::vector<Applied>& applied, const std::vector<Applied>& refused) const {
    std::set<const Applied*> taken;
    const auto takeRequest = [&](const Applied& first, const std::vector<Applied>& lines) {
        for (const Applied& line : lines)
            if (&line == &first || SameRequest(line, first)) taken.insert(&line);
    };
    const auto takeReceipt = [&](const Write& write, const std::vector<Applied>& lines) {
        for (const Applied& line : lines) {
            if (line.at > box.at || !ReceiptOf(write, line) || taken.count(&line) != 0) continue;
            takeRequest(line, lines);
            return true;
        }
        return false;
    };
    std::set<const Write*> received;
    for (const Write& write : m_writes)
        if (OnLinkOfBox(write, box) && (takeReceipt(write, applied) || takeReceipt(write, refused))) received.insert(&write);
    return std::all_of(candidates.begin(), candidates.end(), [&](const Write* write) { return received.count(write) != 0; });
}

bool CWriteBoxJudge::DisturbedBetween(double from, double to) const {
    return std::any_of(m_disturbances.begin(), m_disturbances.end(), [&](double at) { return at >= from && at <= to; });
}

double CWriteBoxJudge::LastDisturbanceBefore(double at) const {
    double last = -1;
    for (double disturbed : m_disturbances)
        if (disturbed <= at) last = std::max(last, disturbed);
    return last;
}

bool CWriteBoxJudge::OnLinkOfBox(const Write& write, const Box& box) {
    const bool disturbed = write.disturbedAt >= 0 && write.disturbedAt <= box.at;
    return write.unit == box.unit && !disturbed && write.confirmedAt >= box.linkStartedAt && write.confirmedAt <= box.at;
}

std::vector<CWriteBoxJudge::Write*> CWriteBoxJudge::Candidates(const Box& box) {
    std::vector<Write*> candidates;
    for (Write& write : m_writes) {
        const bool told = write.toldAt >= 0 && write.toldAt < box.at;
        if (OnLinkOfBox(write, box) && !told) candidates.push_back(&write);
    }
    return candidates;
}

std::vector<CWriteBoxJudge::Write*> CWriteBoxJudge::MayNotBeMadeCandidates(const Box& box, std::vector<Write*> candidates) {
    for (Write& write : m_writes) {
        const bool toldMayNot = write.toldAt >= 0 && write.toldAt < box.at && write.toldAs == Telling::MayNotHaveBeenMade;
        if (OnLinkOfBox(write, box) && toldMayNot) candidates.push_back(&write);
    }
    // In the order confirmed: the swallowing is looked for from the first of them.
    std::sort(candidates.begin(), candidates.end(),
              [](const Write* one, const Write* other) { return one->confirmedAt < other->confirmedAt; });
    return candidates;
}

bool CWriteBoxJudge::MayTellARelease(const Box& box) {
    for (Release& release : m_releases) {
        if (release.confirmedAt < box.linkStartedAt || release.confirmedAt > box.at) continue;
        const auto told = release.toldAt.try_emplace(box.unit, box.at).first;
        if (told->second >= box.at) return true;
    }
    return false;
}

int CWriteBoxJudge::RefusalsOf(const std::string& target, const std::vector<Applied>& refused, double from, double to) {
    int refusals = 0;
    const Applied* last = nullptr;
    for (const Applied& line : refused) {
        if (line.at <= from || line.at > to || line.target.find(UnitForcing(target)) == std::string::npos) continue;
        // The lines of one write of several lines are refused one by one.
        const bool sameWrite = last != nullptr && SameRequest(*last, line);
        if (!sameWrite) ++refusals;
        last = &line;
    }
    return refusals;
}

std::string CWriteBoxJudge::JudgeBox(Box& box, const std::vector<Applied>& applied, const std::vector<Applied>& refused) {
    ++m_nBoxesJudged;
    const std::vector<Write*> candidates = Candidates(box);
    for (Write* write : candidates) {
        write->toldAt = box.at;
        write->toldAs = box.telling;
    }
    const std::string unitName = "unit NO." + std::to_string(box.unit);
    if (box.telling == Telling::Refused) {
        // The unit's forced I/O as the station names it, from the user's last write to it.
        const Write* lastWrite = nullptr;
        for (const Write& write : m_writes)
            if (write.unit == box.unit && write.confirmedAt <= box.at) lastWrite = &write;
        // Until the program has bound the changed units again, the places it names and the
        // station's differ, and the station refuses a write to a unit it no longer has there on
        // its own, with no fault the record keeps.
        const double since = LastDisturbanceBefore(box.at);
        if (lastWrite == nullptr || lastWrite->confirmedAt <= since || (since >= 0 && box.at - since < kRebindSeconds))
            return {};
        const auto told = std::count_if(m_boxes.begin(), m_boxes.end(), [&](const Box& other) {
            return other.telling == Telling::Refused && other.unit == box.unit && other.at > since && other.at <= box.at;
        });
        const int refusals = RefusalsOf(lastWrite->target, refused, since, box.at);
        if (told <= refusals) return {};
        return "a box at " + Seconds(box.at) + " told the forced I/O of " + unitName + " as refused for the " +
               std::to_string(told) + ". time, but the station refused " + std::to_string(refusals) +
               " write(s) to it by then: a refusal told twice";
    }
    // "All unit cancel" under way over the unit's writes: the box may tell the release.
    if (MayTellARelease(box) || candidates.empty()) return {};
    if (box.telling == Telling::NotSent) {
        if (!EachReceivedOnItsOwn(box, candidates, applied, refused)) return {};
        return "a box at " + Seconds(box.at) + " told the forced I/O of " + unitName +
               " as not sent, but the station received each write to it since the link began: the last, of step \"" +
               candidates.back()->step + "\", confirmed at " + Seconds(candidates.back()->confirmedAt);
    }
    const std::vector<Write*> mayBeAbout = MayNotBeMadeCandidates(box, candidates);
    const bool oneRequestEach = std::all_of(mayBeAbout.begin(), mayBeAbout.end(), [](const Write* write) { return write->oneRequest; });
    const bool noneReceived = std::none_of(mayBeAbout.begin(), mayBeAbout.end(), [&](const Write* write) {
        return Received(*write, applied, refused, box.at + kSettleSeconds);
    });
    if (!oneRequestEach || !noneReceived || m_swallowing.Meets(mayBeAbout.front()->confirmedAt, box.at, false)) return {};
    return "a box at " + Seconds(box.at) + " told the forced I/O of " + unitName +
           " as maybe not made, but the station never received a write to it since the link began (the last, of step \"" +
           candidates.back()->step + "\", confirmed at " + Seconds(candidates.back()->confirmedAt) +
           ") and nothing could swallow one on its way: it never left the program, which is \"was not sent\"";
}

bool CWriteBoxJudge::ToldRefusedBetween(int unit, double from, double to) const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Box& box) {
        return box.telling == Telling::Refused && box.unit == unit && box.at >= from && box.at <= to;
    });
}

std::string CWriteBoxJudge::JudgeRefusal(Write& write, const Applied& refusal, double now, bool atEnd) {
    double deadline = refusal.at + kTellRefusalSeconds;
    for (double ended : m_linkEnds)
        if (ended >= refusal.at && ended <= deadline) deadline = std::max(deadline, ended + kLinkEndTellSeconds);
    const bool toldInTime = ToldRefusedBetween(write.unit, refusal.at, std::min(now, deadline));
    const bool excused = m_replyFaults.Meets(refusal.at - kReplyFaultSeconds, refusal.at + kReplyFaultSeconds, false) ||
                         DisturbedBetween(write.confirmedAt, deadline);
    if (!toldInTime && !excused && now <= deadline) return {};
    write.refusalJudged = true;
    ++m_nRefusalsJudged;
    if (toldInTime || excused || (atEnd && now <= deadline)) return {};
    return "the station refused the write of step \"" + write.step + "\" (" + write.target + ", confirmed at " +
           Seconds(write.confirmedAt) + ") at " + Seconds(refusal.at) + ", and no box told the forced I/O of unit NO." +
           std::to_string(write.unit) + " as refused by " + Seconds(deadline);
}

std::vector<std::string> CWriteBoxJudge::Judge(const std::vector<Applied>& applied, const std::vector<Applied>& refused,
                                               double now, bool atEnd) {
    std::vector<std::string> failures;
    for (Box& box : m_boxes) {
        if (box.judged || (!atEnd && now - box.at < kSettleSeconds)) continue;
        box.judged = true;
        if (std::string failure = JudgeBox(box, applied, refused); !failure.empty()) failures.push_back(std::move(failure));
    }
    for (Write& write : m_writes) {
        if (write.refusalJudged) continue;
        const auto first = [&write](const std::vector<Applied>& record) {
            return std::find_if(record.begin(), record.end(), [&write](const Applied& line) { return ReceiptOf(write, line); });
        };
        const auto firstApplied = first(applied);
        const auto firstRefused = first(refused);
        const bool refusedFirst = firstRefused != refused.end() && (firstApplied == applied.end() || firstRefused->at < firstApplied->at);
        if (refusedFirst) {
            if (std::string failure = JudgeRefusal(write, *firstRefused, now, atEnd); !failure.empty())
                failures.push_back(std::move(failure));
            continue;
        }
        // Applied, or never to be received: the ledger judges whether it was told.
        if (firstApplied != applied.end() || write.disturbedAt >= 0 || atEnd) write.refusalJudged = true;
    }
    return failures;
}
