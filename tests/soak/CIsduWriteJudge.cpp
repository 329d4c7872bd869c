/*
 * Checks the final result the page shows for a write against the writes the station recorded.
 * NoteWrite opens an entry, NoteShown updates the newest entry and restarts its standing time, and
 * Judge hands entries that have stood long enough to JudgeWrite, which settles them once. Reply
 * faults go into a CFaultSpans while a disturbance flags the writes themselves, so a fault near
 * the copy excuses only a "Failed" result but a disturbance excuses either.
 */
#include "CIsduWriteJudge.h"

#include <algorithm>
#include <utility>

#include "SoakSeconds.h"

namespace {

// A result stands this long before it is judged: an answer that comes after the page's wait
// takes the place of what it shows.
constexpr double kStandSeconds = 2;
// A copy whose reply met a fault this close may have been answered to the program otherwise.
constexpr double kReplyFaultSeconds = 0.3;

bool IsFinal(const std::string& result) { return result == "Succeeded" || result == "Failed"; }

}  // namespace

void CIsduWriteJudge::NoteWrite(std::string step, const IsduTarget& target, std::string bytes, double now) {
    Write write;
    write.step = std::move(step);
    write.target = target;
    write.bytes = std::move(bytes);
    write.startedAt = now;
    m_writes.push_back(std::move(write));
}

void CIsduWriteJudge::NoteShown(const std::string& result, const std::string& reason, double now) {
    if (m_writes.empty() || m_writes.back().judged) return;
    Write& write = m_writes.back();
    // Noting an unchanged result again must not move shownAt, or a result noted at every tick
    // would never stand long enough to be judged.
    if (write.result == result && write.reason == reason) return;
    write.result = result;
    write.reason = reason;
    write.shownAt = now;
}

void CIsduWriteJudge::NoteReplyFault(double now) { m_replyFaults.Note(now); }

void CIsduWriteJudge::NoteDisturbed(double now) {
    for (Write& write : m_writes)
        if (write.startedAt <= now) write.disturbed = true;
}

bool CIsduWriteJudge::IsCopy(const Write& write, const Received& received) {
    return received.at >= write.startedAt && received.target == write.target && received.bytes == write.bytes;
}

const CIsduWriteJudge::Received* CIsduWriteJudge::TakenCopy(const Write& write, const std::vector<Received>& record) {
    const auto taken = std::find_if(record.begin(), record.end(), [&write](const Received& received) {
        return IsCopy(write, received) && received.taken && !received.refused;
    });
    return taken == record.end() ? nullptr : &*taken;
}

std::string CIsduWriteJudge::Describe(const Write& write) {
    return "the ISDU page's write of step \"" + write.step + "\" (" + write.target.Describe() + ", bytes " +
           write.bytes + ", started at " + Seconds(write.startedAt) + ")";
}

std::string CIsduWriteJudge::JudgeWrite(Write& write, const std::vector<Received>& record) {
    write.judged = true;
    ++m_nJudged;
    if (write.disturbed) {
        ++m_nExcused;
        return {};
    }
    const Received* taken = TakenCopy(write, record);
    if (write.result == "Succeeded") {
        if (taken != nullptr) return {};
        return Describe(write) + " shows \"Succeeded\", but the station received no copy of it the device took and " +
               "it did not refuse";
    }
    // A failure with no taken copy agrees with the record, so it passes.
    if (taken == nullptr) return {};
    // The window reaches both ways: for a copy taken at 50, a reply fault seen between 49.7 and
    // 50.3 excuses the write. NoteReplyFault records no delay, so leaving delays out here still
    // finds its spans.
    if (m_replyFaults.Meets(taken->at - kReplyFaultSeconds, taken->at + kReplyFaultSeconds, false)) {
        ++m_nExcused;
        return {};
    }
    return Describe(write) + " shows \"Failed\"" + (write.reason.empty() ? std::string() : ", \"" + write.reason + "\"") +
           ", but the station received it at " + Seconds(taken->at) + ", the device took it and no fault touched the " +
           "reply: a write told as not made that was made";
}

std::vector<std::string> CIsduWriteJudge::Judge(const std::vector<Received>& record, double now, bool atEnd) {
    std::vector<std::string> failures;
    for (Write& write : m_writes) {
        // A result first shown at 10 is passed over at 11.9 and judged from 12 on. Anything not
        // final is skipped even at the end, so an "Unconfirmed" write is never counted as judged.
        if (write.judged || !IsFinal(write.result) || (!atEnd && now - write.shownAt < kStandSeconds)) continue;
        if (std::string failure = JudgeWrite(write, record); !failure.empty()) failures.push_back(std::move(failure));
    }
    return failures;
}
