#include "CWriteLedger.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <set>
#include <utility>

#include "SoakSeconds.h"

namespace {

// A resend carries its line's CNT again; the station's counter comes round to a CNT again only
// after far more lines than it takes in this time.
constexpr double kResendWindowSeconds = 20;
// A delayed answer is in the program's hands this long after it went out, even on a loaded
// machine under the sanitizers; a resend later than that was made after it.
constexpr double kAnswerTakenSeconds = 1.5;
// A write applied with no reply fault for this long after it was answered in the clear.
constexpr double kClearSeconds = 2;
// A link-end warning this long after the answer went out in the clear names a write the program
// had confirmed.
constexpr double kAnsweredBeforeSeconds = 3;
// The box that tells a write lost at a link's end opens by then, however long the user holds the
// boxes before it.
constexpr double kTellSeconds = 30;

bool IsTarget(const std::string& recorded, const std::string& target) { return recorded.ends_with(target); }

}  // namespace

void CWriteLedger::Confirm(std::string step, std::string target, int unit, Points points, double now) {
    Write write;
    write.step = std::move(step);
    write.target = std::move(target);
    write.unit = unit;
    write.points = std::move(points);
    write.confirmedAt = now;
    m_writes.push_back(std::move(write));
}

bool CWriteLedger::HasOpen() const {
    return std::any_of(m_writes.begin(), m_writes.end(), [](const Write& write) { return !write.judged; });
}

void CWriteLedger::NoteReplyFault(double now, int delayMs) { m_faults.Note(now, delayMs); }

void CWriteLedger::NoteDisturbed(double now) {
    m_disturbances.push_back(now);
    for (Write& write : m_writes)
        if (write.confirmedAt <= now) write.disturbed = true;
}

void CWriteLedger::NoteLinkEnded(double now) {
    for (Write& write : m_writes)
        if (write.linkEndedAt < 0) write.linkEndedAt = now;
}

void CWriteLedger::NoteLinkStarted(double now) { m_linkStartedAt = now; }

bool CWriteLedger::TellsWriteNotMade(const QString& text) {
    // The words a box uses for a write the station refused or the program did not send, or one
    // the station never confirmed before the link ended ("may not have been made"); a box that
    // only names the link's failure does not tell the user his write was lost.
    static const QStringList kWords = {QStringLiteral("refused"),     QStringLiteral("not written"),
                                       QStringLiteral("not sent"),    QStringLiteral("not made"),
                                       QStringLiteral("not have been made"),
                                       QStringLiteral("not applied"), QStringLiteral("could not write"),
                                       QStringLiteral("error writing")};
    for (const QString& word : kWords)
        if (text.contains(word, Qt::CaseInsensitive)) return true;
    return false;
}

// One unit's line names it ("of unit NO.03 may"), the line of several names each ("of units NO.01,
// NO.03 may"), with a word joiner after each "NO." that keeps a name on one line.
std::vector<int> CWriteLedger::ForcedIoUnitsWarned(const QString& text) {
    static const QRegularExpression kWarning(QStringLiteral(
        "forced I/O of units? (NO\\.\\x{2060}?\\d+(?:, NO\\.\\x{2060}?\\d+)*) may not have been made"));
    static const QRegularExpression kUnit(QStringLiteral("NO\\.\\x{2060}?(\\d+)"));
    std::vector<int> units;
    for (auto warning = kWarning.globalMatch(text); warning.hasNext();) {
        const QString named = warning.next().captured(1);
        for (auto unit = kUnit.globalMatch(named); unit.hasNext();) units.push_back(unit.next().captured(1).toInt());
    }
    return units;
}

bool CWriteLedger::Holds(const std::string& bytes, const Points& points) {
    const size_t split = bytes.find(';');
    if (split == std::string::npos) return false;
    const auto bit = [&bytes](size_t start, size_t end, uint32_t point) {
        const size_t at = start + (point / 8) * 2;
        if (at + 2 > end) return -1;
        return (std::stoi(bytes.substr(at, 2), nullptr, 16) >> (point % 8)) & 1;
    };
    for (const auto& [point, state] : points) {
        const int mask = bit(split + 1, bytes.size(), point);
        const int value = bit(0, split, point);
        if (mask < 0 || value < 0 || (mask == 1) != state.forced) return false;
        if (state.forced && (value == 1) != state.on) return false;
    }
    return true;
}

bool CWriteLedger::ClearAfter(double at, double seconds) const {
    return !m_faults.Meets(at, at + seconds, true) &&
           std::none_of(m_disturbances.begin(), m_disturbances.end(),
                        [&](double disturbed) { return disturbed >= at && disturbed <= at + seconds; });
}

bool CWriteLedger::UserWroteBetween(const std::string& recordedTarget, double from, double to) const {
    const auto within = [&](double at) { return at > from && at <= to; };
    return std::any_of(m_disturbances.begin(), m_disturbances.end(), within) ||
           std::any_of(m_writes.begin(), m_writes.end(), [&](const Write& write) {
               return IsTarget(recordedTarget, write.target) && within(write.confirmedAt);
           });
}

bool CWriteLedger::UserAskedTwiceSinceLastApplied(const std::string& recordedTarget, double firstAt,
                                                   double againAt) const {
    double since = firstAt - kResendWindowSeconds;
    for (const Write& write : m_writes)
        if (IsTarget(recordedTarget, write.target) && write.appliedAt >= 0 && write.appliedAt < firstAt)
            since = std::max(since, write.confirmedAt);
    const auto asked = [&](double at) { return at > since && at <= againAt; };
    const auto writes = std::count_if(m_writes.begin(), m_writes.end(), [&](const Write& write) {
        return IsTarget(recordedTarget, write.target) && asked(write.confirmedAt);
    });
    return writes + std::count_if(m_disturbances.begin(), m_disturbances.end(), asked) >= 2;
}

void CWriteLedger::MatchApplications(const std::vector<Applied>& record) {
    std::set<size_t> taken;
    for (const Write& write : m_writes) {
        if (write.appliedAt < 0) continue;
        for (size_t index = 0; index < record.size(); ++index)
            if (record[index].at == write.appliedAt && IsTarget(record[index].target, write.target)) taken.insert(index);
    }
    for (Write& write : m_writes) {
        if (write.appliedAt >= 0 || write.judged) continue;
        for (size_t index = 0; index < record.size(); ++index) {
            const Applied& applied = record[index];
            if (taken.count(index) != 0 || !IsTarget(applied.target, write.target) || applied.at < write.confirmedAt) continue;
            // Bytes that do not hold what the user set are another write's: a release of all
            // forcing asked before this write, which a slow station applied after it was confirmed.
            if (!write.points.empty() && !Holds(applied.bytes, write.points)) continue;
            if (write.linkEndedAt >= 0 && applied.at > write.linkEndedAt) break;
            // A resend of a line already taken is not another write.
            const bool resend = std::any_of(taken.begin(), taken.end(), [&](size_t other) {
                return record[other].cnt == applied.cnt && record[other].bytes == applied.bytes &&
                       record[other].life == applied.life && record[other].target == applied.target &&
                       !UserWroteBetween(applied.target, record[other].at, applied.at);
            });
            if (resend) continue;
            write.appliedAt = applied.at;
            taken.insert(index);
            break;
        }
    }
}

std::string CWriteLedger::JudgeOnce(const std::vector<Applied>& record, double now, bool atEnd) {
    for (; m_nRecordJudged < record.size(); ++m_nRecordJudged) {
        const Applied& first = record[m_nRecordJudged];
        if (!atEnd && now - first.at < kResendWindowSeconds) return {};
        for (size_t later = m_nRecordJudged + 1; later < record.size(); ++later) {
            const Applied& again = record[later];
            if (again.at - first.at > kResendWindowSeconds) break;
            if (again.life != first.life || again.target != first.target || again.cnt != first.cnt ||
                again.bytes != first.bytes)
                continue;
            // Over the web every line has CNT 0000: the same bytes again after the user asked for
            // another write (another Apply, a release of all forcing) or the units changed are that
            // write, not a resend.
            if (UserWroteBetween(first.target, first.at, again.at) ||
                UserAskedTwiceSinceLastApplied(first.target, first.at, again.at))
                continue;
            if (m_faults.Meets(first.at, again.at, false)) continue;
            const int delayMs = m_faults.LongestDelayMs(first.at, again.at);
            if (delayMs > 0 && again.at - first.at <= delayMs / 1000.0 + kAnswerTakenSeconds) continue;
            std::string step = "no step of the user";
            for (const Write& write : m_writes)
                if (IsTarget(first.target, write.target) && write.confirmedAt <= first.at) step = write.step;
            ++m_nRecordJudged;
            return "the station applied the write of step \"" + step + "\" twice (" + first.target + ", CNT " +
                   first.cnt + ", at " + Seconds(first.at) + " and " + Seconds(again.at) + "): its answer had gone out " +
                   (delayMs > 0 ? std::to_string(delayMs) + " ms late, long before the line came again"
                                : std::string("in time, no reply fault was on")) +
                   ", yet the line was sent again";
        }
    }
    return {};
}

void CWriteLedger::NoteConnectionDialog(bool open, double now) {
    if (m_bDialogOpen && !open) m_dialogClosedAt = now;
    m_bDialogOpen = open;
}

std::vector<std::string> CWriteLedger::Judge(const std::vector<Applied>& record, double now, double boundSeconds,
                                             bool atEnd) {
    MatchApplications(record);
    std::vector<std::string> failures;
    for (std::string once = JudgeOnce(record, now, atEnd); !once.empty(); once = JudgeOnce(record, now, atEnd))
        failures.push_back(once);
    for (Write& write : m_writes) {
        if (write.judged) continue;
        const double tellFrom = std::max(write.linkEndedAt, m_dialogClosedAt);
        const bool linkEndedLongAgo = write.linkEndedAt >= 0 && !m_bDialogOpen && now - tellFrom > kTellSeconds;
        const bool waitedTooLong = now - write.confirmedAt > boundSeconds;
        if (!write.told && write.appliedAt < 0 && !atEnd && !linkEndedLongAgo && !waitedTooLong) continue;
        write.judged = true;
        ++m_nJudged;
        if (write.told) {
            ++m_nTold;
            continue;
        }
        if (write.appliedAt >= 0) continue;
        failures.push_back("the write of step \"" + write.step + "\" (" + write.target + ", confirmed at " +
                           Seconds(write.confirmedAt) + ") " +
                           (write.linkEndedAt >= 0 ? "was not applied by the station before its link ended at " +
                                                         Seconds(write.linkEndedAt)
                                                   : std::string("never reached the station")) +
                           ", and no box told it as not made");
    }
    return failures;
}

std::string CWriteLedger::NoteBox(const QString& text, double now, const std::vector<Applied>& record) {
    if (!TellsWriteNotMade(text)) return {};
    MatchApplications(record);
    for (Write& write : m_writes)
        if (!write.judged && write.confirmedAt <= now) write.told = true;
    for (int unit : ForcedIoUnitsWarned(text)) {
        std::vector<const Write*> warned;
        for (const Write& write : m_writes)
            if (write.unit == unit && write.confirmedAt >= m_linkStartedAt) warned.push_back(&write);
        // Judged only when every write to the unit on this link was applied and answered in the
        // clear well before the warning, and nothing else touched the unit since.
        const bool allAnswered = !warned.empty() && std::all_of(warned.begin(), warned.end(), [&](const Write* write) {
            return !write->disturbed && write->appliedAt >= 0 && ClearAfter(write->appliedAt, kClearSeconds) &&
                   now - write->appliedAt >= kAnsweredBeforeSeconds;
        });
        if (!allAnswered) continue;
        const Write& last = *warned.back();
        return "a box named the forced I/O of unit NO." + std::to_string(unit) +
               " as maybe not made, but the station applied and answered each write to it: the last, of step \"" +
               last.step + "\", at " + Seconds(last.appliedAt) + ", " + Seconds(now - last.appliedAt) +
               " before the box, with no reply fault";
    }
    return {};
}

std::vector<std::string> CWriteLedger::JudgeLastValues(const std::vector<Applied>& record) const {
    std::vector<std::string> failures;
    std::set<std::string> seen;
    for (auto write = m_writes.rbegin(); write != m_writes.rend(); ++write) {
        if (!seen.insert(write->target).second) continue;
        if (write->points.empty() || write->told || write->disturbed || write->appliedAt < 0) continue;
        const auto last = std::find_if(record.rbegin(), record.rend(),
                                       [&](const Applied& applied) { return IsTarget(applied.target, write->target); });
        if (last == record.rend() || Holds(last->bytes, write->points)) continue;
        failures.push_back("the station ends with another value of " + write->target + " than the user applied last (step \"" +
                           write->step + "\", confirmed at " + Seconds(write->confirmedAt) + "): the last write it applied, at " +
                           Seconds(last->at) + ", CNT " + last->cnt + ", holds " + last->bytes);
    }
    return failures;
}
