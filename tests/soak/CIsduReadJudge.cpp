/*
 * Keeps a list of the reads started, lets later events mark them, and compares them with the
 * station's record whenever Judge is called. NoteRead appends an entry, NoteShown fills in the
 * newest one, and the disturbance calls flag entries already started. Judge asks two separate
 * questions of a read, whether its shown result fits the record and whether it arrived at all, and
 * keeps a flag for each so that neither failure is reported twice. Times passed in and times in
 * the record must come from one clock, as they are compared directly.
 */
#include "CIsduReadJudge.h"

#include <algorithm>
#include <utility>

#include "SoakSeconds.h"

namespace {

// A read waits at most this long for the station: the page's reads go to the front of the send
// queue, so even behind a slow station's reads and a resend it leaves within seconds.
constexpr double kReachSeconds = 30;

}  // namespace

void CIsduReadJudge::NoteRead(std::string step, const IsduTarget& target, double now) {
    Read read;
    read.step = std::move(step);
    read.target = target;
    read.startedAt = now;
    // A read started while the units are moved begins already disturbed, because the member flag
    // outlives the call that set it and only NoteLinkStarted clears it.
    read.unitsMoved = m_bUnitsMoved;
    read.disturbed = m_bUnitsMoved;
    m_reads.push_back(std::move(read));
}

void CIsduReadJudge::NoteShown(const Shown& shown) {
    if (!m_reads.empty() && !m_reads.back().judged) m_reads.back().shown = shown;
}

void CIsduReadJudge::NoteDisturbed(double now) {
    for (Read& read : m_reads)
        if (read.startedAt <= now) read.disturbed = true;
}

void CIsduReadJudge::NoteUnitsMoved(double now) {
    m_bUnitsMoved = true;
    for (Read& read : m_reads)
        if (read.startedAt <= now) read.unitsMoved = read.disturbed = true;
}

bool CIsduReadJudge::HasOpen() const {
    return std::any_of(m_reads.begin(), m_reads.end(), [](const Read& read) { return !read.judged; });
}

// Matches on target and time alone, so a copy sent on another window's behalf counts too, as does
// one received exactly at the start.
bool CIsduReadJudge::IsOwn(const Read& read, const Received& received) {
    return received.at >= read.startedAt && received.target == read.target;
}

bool CIsduReadJudge::ReachedStation(const Read& read, const std::vector<Received>& record) {
    return std::any_of(record.begin(), record.end(), [&read](const Received& received) { return IsOwn(read, received); });
}

// A success may match any unrefused answer since the start, while a refusal must be the first one.
// With 01 and then 02 answered, a page showing 02 passes; with 01 answered first and a refusal
// only later, a page telling a refusal is reported. Any other result or reason yields an empty
// string.
std::string CIsduReadJudge::WrongResult(const Read& read, const std::vector<Received>& record) {
    const auto first = std::find_if(record.begin(), record.end(), [&read](const Received& received) { return IsOwn(read, received); });
    const std::string answered = first == record.end() ? std::string("the station received no read of that index since the Start")
                                 : first->refused      ? "the station refused its first read of that index, at " + Seconds(first->at)
                                                       : "the station answered its first read of that index with " +
                                                        (first->bytes.empty() ? std::string("no value") : first->bytes) +
                                                        ", at " + Seconds(first->at);
    if (read.shown.result == "Succeeded") {
        const bool answeredSo = std::any_of(record.begin(), record.end(), [&read](const Received& received) {
            return IsOwn(read, received) && !received.refused && received.bytes == read.shown.bytes;
        });
        if (answeredSo) return {};
        return "it shows \"Succeeded\" with " + (read.shown.bytes.empty() ? std::string("no bytes") : read.shown.bytes) +
               ", but " + answered;
    }
    const bool toldRefused = read.shown.result == "Failed" && read.shown.reason.find("refused") != std::string::npos;
    if (!toldRefused || (first != record.end() && first->refused)) return {};
    return "it shows \"Failed\", \"" + read.shown.reason + "\", but " + answered;
}

// The comparison with kNoAnswerReason is exact, so any other wording shown with "Failed" counts as
// telling.
bool CIsduReadJudge::ToldNotDone(const Shown& shown) {
    return shown.result == "Failed" && !shown.reason.empty() && shown.reason != kNoAnswerReason;
}

std::string CIsduReadJudge::Describe(const Read& read) {
    return "the ISDU page's read of step \"" + read.step + "\" (" + read.target.Describe() + ", started at " +
           Seconds(read.startedAt) + ")";
}

std::string CIsduReadJudge::Failure(const Read& read) {
    const std::string shown = read.shown.result.empty()
                                  ? std::string("it shows no result")
                                  : "it shows \"" + read.shown.result + "\"" +
                                        (read.shown.reason.empty() ? std::string() : ", \"" + read.shown.reason + "\"");
    return Describe(read) + " never reached the station, and the page did not tell it as not done: " + shown;
}

std::vector<std::string> CIsduReadJudge::Judge(const std::vector<Received>& record, double now, bool atEnd) {
    std::vector<std::string> failures;
    for (Read& read : m_reads) {
        if (!read.resultFailed && !read.unitsMoved && !read.shown.result.empty()) {
            if (const std::string wrong = WrongResult(read, record); !wrong.empty()) {
                read.resultFailed = true;
                failures.push_back(Describe(read) + " did not end with its own outcome: " + wrong);
            }
        }
        if (read.judged) continue;
        const bool reached = ReachedStation(read, record);
        const bool excused = read.disturbed || ToldNotDone(read.shown);
        // Waits only while nothing settles the read: started at 100 and not received, it stays
        // open at 130 and is judged at 130.5. Arrival or an excuse settles it at once.
        if (!reached && !excused && !atEnd && now - read.startedAt <= kReachSeconds) continue;
        read.judged = true;
        ++m_nJudged;
        // Arrival is tested first, so a read both received and disturbed counts as reached, not
        // excused.
        if (reached) {
            ++m_nReached;
            continue;
        }
        if (excused) {
            ++m_nExcused;
            continue;
        }
        failures.push_back(Failure(read));
    }
    return failures;
}
