/*
 * Counts sends and replies in two pairs, expected with received and sent with answered, under two
 * switches that Reset sets together. StopAccumulate clears one of them, after which sends no
 * longer count but replies to earlier ones still do.
 */
#include "comm/serial/trace/CommCounter.h"

#include "comm/serial/trace/DebugTrace.h"

CommCounter& CommCounter::GetInstance() {
    static CommCounter instance;
    return instance;
}

void CommCounter::CountSend() {
    if (m_byEnabled == 0 || m_byAccumulate == 0) return;
    ++m_wExpected;
    ++m_wSent;
    TraceCounts();
}

void CommCounter::CountReceive() {
    if (m_byEnabled == 0) return;
    ++m_wAnswered;
    ++m_wReceived;
    TraceCounts();
}

void CommCounter::AddExpected(uint16_t n) {
    if (m_byEnabled == 0 || m_byAccumulate == 0) return;
    // Expected grows without sent, so the two differ from here on; 65535 plus 2 wraps to 1.
    m_wExpected = static_cast<uint16_t>(m_wExpected + n);
    TraceCounts();
}

void CommCounter::AddManualExpected() {
    // Both switches must be off, so hand-counted steps do not mix with an automatic count still
    // awaiting replies.
    if (m_byEnabled != 0 || m_byAccumulate != 0) return;
    ++m_wExpected;
    ++m_wSent;
    TraceCounts();
}

void CommCounter::AddManualDone() {
    if (m_byEnabled != 0 || m_byAccumulate != 0) return;
    ++m_wReceived;
    ++m_wAnswered;
    TraceCounts();
}

void CommCounter::Reset(uint8_t enable) {
    m_wExpected = 0;
    m_wReceived = 0;
    m_wSent = 0;
    m_wAnswered = 0;
    m_byEnabled = enable;
    m_byAccumulate = enable;
}

void CommCounter::TraceCounts() const {
    DebugTrace("(man) %d  /(all) %d \r\n", m_wExpected, m_wReceived);
}
