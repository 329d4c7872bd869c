#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

// Keeps the soak's one write under way (one at a time) and judges it once it has settled: a write
// the user confirmed must reach the station exactly once, or the program must tell it as not
// made. A write the station got more than once is only a fault when every reply came back in time
// (a reply kept back makes the program send the line again, as its protocol asks); one that never
// reached the station is excused only when the user ended the link himself. Writes of the same
// kind the ledger cannot count (a release of every unit's forcing) may still wait in the program's
// queue when the next write opens: that write's count may hold them, so a second arrival is not
// judged for it (nor can a late one of theirs be told from that write's own).
class CWriteLedger {
public:
    // The user confirmed a write; stationWrites: the station's count of such writes then.
    void Open(std::string step, size_t stationWrites);
    bool IsOpen() const { return m_bOpen; }
    // While a write is open: a fault kept or spoiled replies; the user ended the link; a box
    // opened (it tells the write when its words say a write was refused or not made).
    void NoteReplyFault();
    void NoteUserClosed();
    void NoteBox(const QString& text);
    // The user confirmed writes the ledger does not follow; they may reach the station later.
    void NoteUncountedWrites();
    // It reached the station and no fault keeps replies now, or it was told.
    bool Settled(size_t stationWrites, bool replyFaultOn) const;
    // Ends the open write; returns the failure, empty when it held.
    std::string Close(size_t stationWrites);

    int Judged() const { return m_nJudged; }
    int Told() const { return m_nTold; }

private:
    static bool TellsWriteNotMade(const QString& text);

    bool m_bOpen = false;
    std::string m_step;
    size_t m_writesAtOpen = 0;
    bool m_bReplyFault = false;
    bool m_bUserClosed = false;
    bool m_bTold = false;
    bool m_bUncountedAhead = false;
    bool m_bCountShared = false;
    int m_nJudged = 0;
    int m_nTold = 0;
};
