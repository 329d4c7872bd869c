/*
 * Follows each confirmed release until the station's record shows its sides released or there is
 * no more reason to wait. The Note calls only set times and flags; Judge does the work, first
 * having SidesToRelease collect the sides with a starting place in the record for each, then
 * having StillForced look for a releasing write from that place on. Nothing is cached between
 * calls, so Judge needs the record from the confirmation on each time, in the order the writes
 * were applied.
 */
#include "CReleaseJudge.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "SoakSeconds.h"

namespace {

// The box that tells a write lost at a link's end opens by then, however long the user holds the
// boxes before it.
constexpr double kTellSeconds = 30;

bool IsForcedIo(const std::string& target) {
    return target.ends_with("forced input") || target.ends_with("forced output");
}

}  // namespace

void CReleaseJudge::NoteRelease(std::string step, std::vector<std::string> forcedAtStation, double now) {
    Release release;
    release.step = std::move(step);
    release.forced = std::move(forcedAtStation);
    release.confirmedAt = now;
    m_releases.push_back(std::move(release));
}

void CReleaseJudge::NoteDisturbed(double now) {
    for (Release& release : m_releases)
        if (release.confirmedAt <= now) release.disturbed = true;
}

// Only the first link end after the confirmation is kept, so later ends cannot push back the time
// by which a box must have told of the loss.
void CReleaseJudge::NoteLinkEnded(double now) {
    for (Release& release : m_releases)
        if (release.linkEndedAt < 0) release.linkEndedAt = now;
}

// A box does not say which release it is about, so it marks every open one confirmed by then. It
// changes the verdict only: Judge still waits for the release to settle.
void CReleaseJudge::NoteBox(const QString& text, double now) {
    if (!CWriteLedger::TellsWriteNotMade(text)) return;
    for (Release& release : m_releases)
        if (!release.judged && release.confirmedAt <= now) release.told = true;
}

bool CReleaseJudge::HasOpen() const {
    return std::any_of(m_releases.begin(), m_releases.end(), [](const Release& release) { return !release.judged; });
}

// The mask is what follows the first semicolon and must hold at least one digit: "0100;0000"
// releases all, while "0100;0001", "0100;" and a text without a semicolon do not.
bool CReleaseJudge::ReleasesAll(const std::string& bytes) {
    const size_t split = bytes.find(';');
    return split != std::string::npos && split + 1 < bytes.size() &&
           bytes.find_first_not_of('0', split + 1) == std::string::npos;
}

std::map<std::string, size_t> CReleaseJudge::SidesToRelease(const Release& release, const std::vector<Applied>& record) {
    const auto afterConfirm = std::find_if(record.begin(), record.end(),
                                           [&](const Applied& applied) { return applied.at >= release.confirmedAt; });
    const size_t begin = static_cast<size_t>(afterConfirm - record.begin());
    // Each side to release, with the place in the record from which a release of it counts.
    std::map<std::string, size_t> releaseFrom;
    for (const std::string& target : release.forced) releaseFrom[target] = begin;
    // The writes queued before the release leave before its first line.
    for (size_t index = begin; index < record.size(); ++index) {
        const Applied& applied = record[index];
        if (!IsForcedIo(applied.target)) continue;
        if (ReleasesAll(applied.bytes)) break;
        // A forcing write seen before the first releasing one adds its side or moves that side's
        // starting place past itself. If the record begins at 5 with a forcing of side B and a
        // release of side A follows at 6, B counts from 6 and A from 5. The place is at most the
        // record's size, so the search in StillForced stays in range.
        releaseFrom[applied.target] = index + 1;
    }
    return releaseFrom;
}

std::vector<std::string> CReleaseJudge::StillForced(const std::map<std::string, size_t>& releaseFrom,
                                                    const std::vector<Applied>& record) {
    std::vector<std::string> stillForced;
    for (const auto& [target, from] : releaseFrom) {
        const bool released = std::any_of(record.begin() + static_cast<std::ptrdiff_t>(from), record.end(),
                                          [&target](const Applied& applied) {
                                              return applied.target == target && ReleasesAll(applied.bytes);
                                          });
        if (!released) stillForced.push_back(target);
    }
    return stillForced;
}

std::string CReleaseJudge::Failure(const Release& release, const std::vector<std::string>& stillForced) {
    std::string sides;
    for (const std::string& target : stillForced) sides += (sides.empty() ? "" : ", ") + target;
    return "\"All unit cancel\" of step \"" + release.step + "\" (confirmed at " + Seconds(release.confirmedAt) +
           ") left forced at the station: " + sides + "; no write releasing it was applied" +
           (release.linkEndedAt >= 0 ? " before its link ended at " + Seconds(release.linkEndedAt) : std::string()) +
           ", and no box told a write as not made";
}

std::vector<std::string> CReleaseJudge::Judge(const std::vector<Applied>& record, double now, double boundSeconds,
                                              bool atEnd) {
    std::vector<std::string> failures;
    for (Release& release : m_releases) {
        if (release.judged) continue;
        const std::map<std::string, size_t> sides = SidesToRelease(release, record);
        const std::vector<std::string> stillForced = StillForced(sides, record);
        const bool linkEndedLongAgo = release.linkEndedAt >= 0 && now - release.linkEndedAt > kTellSeconds;
        const bool waitedTooLong = now - release.confirmedAt > boundSeconds;
        // Goes on waiting only while a side is still forced and nothing ends the wait. With the
        // link ended at 100, an untold release stays open at 130 and fails at 130.5, unless
        // boundSeconds runs out first; a disturbed one is settled at once.
        if (!stillForced.empty() && !release.disturbed && !atEnd && !linkEndedLongAgo && !waitedTooLong) continue;
        release.judged = true;
        ++m_nJudged;
        if (stillForced.empty()) {
            // A release that reached the station counts here even when it was also told or
            // disturbed, as the excuses are looked at only for sides left forced.
            m_nSidesReleased += static_cast<int>(sides.size());
            continue;
        }
        if (release.told || release.disturbed) {
            ++m_nExcused;
            continue;
        }
        failures.push_back(Failure(release, stillForced));
    }
    return failures;
}
