#include "CClearJudge.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "SoakSeconds.h"

namespace {

// A refusal is told within this while the link goes on, however long the user holds the boxes
// before it; when the link ends meanwhile, within this after the end.
constexpr double kTellSeconds = 30;
// A box is judged once the station's record has caught up with what the program did before it.
constexpr double kSettleSeconds = 1;
// A refusal whose reply met a spoiling fault this close may never have reached the program.
constexpr double kReplyFaultSeconds = 0.3;
// A box this long after a login was asked may tell a clear the login's cancel left unanswered.
constexpr double kLoginSeconds = 30;

// The texts of the boxes that tell a refused clear: a refusal, or over the web with a 5xx status
// the station's error.
const QString kOnCountsRefused[] = {QStringLiteral("The KS refused the Off_On cycle reset."),
                                    QStringLiteral("The KS had an error resetting the Off_On cycle")};
const QString kDataStorageRefused[] = {QStringLiteral("The KS refused to clear the data storage."),
                                       QStringLiteral("The KS had an error clearing the data storage")};

bool ContainsAny(const QString& text, const QString (&texts)[2]) {
    return text.contains(texts[0]) || text.contains(texts[1]);
}

}  // namespace

void CClearJudge::NoteReplyFault(double now) { m_replyFaults.Note(now); }

void CClearJudge::NoteLoginAsked(double now) { m_logins.Note(now); }

void CClearJudge::NoteDisturbed(double now) { m_disturbances.push_back(now); }

void CClearJudge::NoteLinkEnded(double now) { m_linkEnds.push_back(now); }

std::optional<CClearJudge::Told> CClearJudge::RefusalTold(const QString& text) {
    // "NO.03 <the unit's title>" first, its number kept with "NO." by a joiner or a no-break space.
    static const QRegularExpression kUnit(QStringLiteral("^NO\\.[\\x{2060}\\x{00A0}]?(\\d+)"));
    const bool onCounts = ContainsAny(text, kOnCountsRefused);
    if (!onCounts && !ContainsAny(text, kDataStorageRefused)) return std::nullopt;
    const QRegularExpressionMatch unit = kUnit.match(text);
    if (!unit.hasMatch()) return std::nullopt;
    return Told{unit.captured(1).toInt(), onCounts ? Kind::OnCounts : Kind::DataStorage};
}

void CClearJudge::NoteBox(const QString& text, double now) {
    if (const std::optional<Told> told = RefusalTold(text)) m_boxes.push_back({*told, now, std::nullopt, false});
}

std::string CClearJudge::Name(Kind kind) {
    return kind == Kind::OnCounts ? "Off_On cycle reset" : "data-storage clear";
}

void CClearJudge::PairBoxes(const std::vector<Received>& record) {
    for (Box& box : m_boxes) {
        if (box.refusal) continue;
        // The latest first: a refusal left untold, or excused long ago, must not take the box
        // that tells the refusal just made.
        for (size_t index = record.size(); index-- > 0;) {
            const Received& clear = record[index];
            if (!clear.refused || clear.unit != box.told.unit || clear.kind != box.told.kind || clear.at > box.at) continue;
            // A box long after a refusal's time to be told tells a later one; one just after, this
            // one late.
            if (box.at > Deadline(clear.at) + kTellSeconds) continue;
            const bool taken = std::any_of(m_boxes.begin(), m_boxes.end(),
                                           [index](const Box& other) { return other.refusal == index; });
            if (taken) continue;
            box.refusal = index;
            break;
        }
    }
}

double CClearJudge::Deadline(double refusedAt) const {
    double deadline = refusedAt + kTellSeconds;
    for (double ended : m_linkEnds)
        if (ended >= refusedAt && ended <= deadline) deadline = std::max(deadline, ended + kTellSeconds);
    return deadline;
}

bool CClearJudge::DisturbedBetween(double from, double to) const {
    return std::any_of(m_disturbances.begin(), m_disturbances.end(), [&](double at) { return at >= from && at <= to; });
}

bool CClearJudge::TakenByAnotherCopy(const std::vector<Received>& record, size_t refused) {
    const Received& refusal = record[refused];
    if (refusal.cnt.empty()) return false;
    // CNT counts round within minutes: a copy is one sent close to the refusal.
    return std::any_of(record.begin(), record.end(), [&refusal](const Received& copy) {
        return !copy.refused && copy.cnt == refusal.cnt && copy.unit == refusal.unit && copy.kind == refusal.kind &&
               std::abs(copy.at - refusal.at) <= kTellSeconds;
    });
}

std::string CClearJudge::JudgeRefusal(const std::vector<Received>& record, size_t index, double now, bool atEnd) {
    const Received& refusal = record[index];
    const double deadline = Deadline(refusal.at);
    const auto box = std::find_if(m_boxes.begin(), m_boxes.end(), [index](const Box& told) { return told.refusal == index; });
    const bool toldInTime = box != m_boxes.end() && box->at <= deadline;
    const bool excused = m_replyFaults.Meets(refusal.at - kReplyFaultSeconds, refusal.at + kReplyFaultSeconds, false) ||
                         DisturbedBetween(refusal.at, deadline) || TakenByAnotherCopy(record, index);
    if (!toldInTime && !excused && now <= deadline && !atEnd) return {};
    m_judgedRefusals.insert(index);
    ++m_nRefusalsJudged;
    if (toldInTime || excused || now <= deadline) return {};
    return "the station refused the " + Name(refusal.kind) + " of unit NO." + std::to_string(refusal.unit) + " at " +
           Seconds(refusal.at) + ", and no box told it by " + Seconds(deadline) + History(refusal.unit, refusal.kind);
}

std::string CClearJudge::History(int unit, Kind kind) const {
    // Appended piece by piece: g++ 12 at -O3 draws a false -Wrestrict from a chain of + here.
    std::string history = " (received:";
    for (const Received& clear : m_lastRecord) {
        if (clear.unit != unit || clear.kind != kind) continue;
        history.append(" ").append(Seconds(clear.at));
        if (clear.refused) history.append(" refused");
    }
    history.append("; boxes:");
    for (const Box& box : m_boxes)
        if (box.told.unit == unit && box.told.kind == kind) history.append(" ").append(Seconds(box.at));
    return history.append(")");
}

std::string CClearJudge::JudgeBox(Box& box) const {
    box.judged = true;
    if (box.refusal) return {};
    // Until the program has bound changed units again, the places it names and the station's
    // differ; a login the user cancelled leaves a clear unanswered, which the program may count
    // as refused.
    if (DisturbedBetween(box.at - kTellSeconds, box.at) || m_logins.Meets(box.at - kLoginSeconds, box.at, true)) return {};
    return "a box at " + Seconds(box.at) + " told the " + Name(box.told.kind) + " of unit NO." +
           std::to_string(box.told.unit) + " as refused, but every refusal of it the station made by then was told " +
           "already: a refusal told twice, or one never made" + History(box.told.unit, box.told.kind);
}

std::vector<std::string> CClearJudge::Judge(const std::vector<Received>& record, double now, bool atEnd) {
    m_lastRecord = record;
    PairBoxes(record);
    std::vector<std::string> failures;
    for (Box& box : m_boxes) {
        if (box.judged || (!atEnd && now - box.at < kSettleSeconds)) continue;
        if (std::string failure = JudgeBox(box); !failure.empty()) failures.push_back(std::move(failure));
    }
    for (size_t index = 0; index < record.size(); ++index) {
        if (!record[index].refused || m_judgedRefusals.count(index) != 0) continue;
        if (std::string failure = JudgeRefusal(record, index, now, atEnd); !failure.empty())
            failures.push_back(std::move(failure));
    }
    return failures;
}
