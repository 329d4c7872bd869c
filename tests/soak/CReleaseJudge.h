#pragma once

#include <QString>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "CWriteLedger.h"

// The soak user's "All unit cancel" confirmations, judged by the station's own record: every
// forcing the user released must be released at the station, that is, a write of no forced
// point (every mask byte zero) applied to each side it held forced. The sides to release are
// those the station held forced when the user confirmed, and those a forced-I/O write made
// before the confirmation forced after it (a write still queued then, applied before the first
// line of the release). A release is excused when a box told a write as not made (refused, not
// sent, "may not have been made"), and not judged once the station was killed or its units
// changed after it; a release not made before its link ended must be told within the time a
// link-end box takes to open.
class CReleaseJudge {
public:
    using Applied = CWriteLedger::Applied;

    // The user confirmed "All unit cancel" at `now`, the station holding these sides forced (as it
    // names them: "unit 03 (D3030000) forced input").
    void NoteRelease(std::string step, std::vector<std::string> forcedAtStation, double now);
    void NoteDisturbed(double now);
    void NoteLinkEnded(double now);
    void NoteBox(const QString& text, double now);
    bool HasOpen() const;
    // Judges the releases that have settled by now (every one at the end); the failures found.
    std::vector<std::string> Judge(const std::vector<Applied>& record, double now, double boundSeconds, bool atEnd);
    int Judged() const { return m_nJudged; }
    int Excused() const { return m_nExcused; }
    // The forced sides the station released, over the releases judged that left none forced.
    int SidesReleased() const { return m_nSidesReleased; }

    static bool ReleasesAll(const std::string& bytes);

private:
    struct Release {
        std::string step;
        std::vector<std::string> forced;
        double confirmedAt = 0;
        double linkEndedAt = -1;
        bool told = false;
        bool disturbed = false;
        bool judged = false;
    };

    // Each side the release must release, with the place in the record from which a write
    // releasing it counts.
    static std::map<std::string, size_t> SidesToRelease(const Release& release, const std::vector<Applied>& record);
    // The sides still forced at the station: those no write releasing them was applied to since.
    static std::vector<std::string> StillForced(const std::map<std::string, size_t>& releaseFrom,
                                                const std::vector<Applied>& record);
    static std::string Failure(const Release& release, const std::vector<std::string>& stillForced);

    std::vector<Release> m_releases;
    int m_nJudged = 0;
    int m_nExcused = 0;
    int m_nSidesReleased = 0;
};
