#include "CWriteLedger.h"

#include <QStringList>
#include <utility>

void CWriteLedger::Open(std::string step, size_t stationWrites) {
    m_bOpen = true;
    m_step = std::move(step);
    m_writesAtOpen = stationWrites;
    m_bReplyFault = false;
    m_bUserClosed = false;
    m_bTold = false;
    m_bCountShared = m_bUncountedAhead;
    m_bUncountedAhead = false;
}

void CWriteLedger::NoteReplyFault() { m_bReplyFault = m_bReplyFault || m_bOpen; }

void CWriteLedger::NoteUserClosed() { m_bUserClosed = m_bUserClosed || m_bOpen; }

void CWriteLedger::NoteUncountedWrites() { m_bUncountedAhead = true; }

void CWriteLedger::NoteBox(const QString& text) { m_bTold = m_bTold || (m_bOpen && TellsWriteNotMade(text)); }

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

bool CWriteLedger::Settled(size_t stationWrites, bool replyFaultOn) const {
    return m_bTold || (stationWrites > m_writesAtOpen && !replyFaultOn);
}

std::string CWriteLedger::Close(size_t stationWrites) {
    if (!m_bOpen) return {};
    m_bOpen = false;
    ++m_nJudged;
    if (m_bTold) {
        ++m_nTold;
        return {};
    }
    const size_t reached = stationWrites - m_writesAtOpen;
    if (reached == 0 && !m_bUserClosed)
        return "the write of step \"" + m_step + "\" never reached the station and no box told it as not made";
    if (reached > 1 && !m_bReplyFault && !m_bCountShared)
        return "the write of step \"" + m_step + "\" reached the station " + std::to_string(reached) +
               " times while every reply came in time";
    return {};
}
