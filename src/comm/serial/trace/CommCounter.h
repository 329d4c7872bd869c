#pragma once

#include <cstdint>

// Process-wide count of the commands sent and the replies received since the last Reset, by
// which the windows follow a batch of requests. All counts wrap at 16 bits. Used on the UI
// thread only.
class CommCounter {
public:
    static CommCounter& GetInstance();

    // Counts one send, only while enabled and accumulating.
    void CountSend();
    // Counts one reply, only while enabled.
    void CountReceive();
    // Expects n further replies, only while enabled and accumulating.
    void AddExpected(uint16_t n);
    void StopAccumulate() { m_byAccumulate = 0; }
    // Steps counted by hand (the device scan's port steps), only while neither enabled nor
    // accumulating: one more expected (and sent), one more received (and answered).
    void AddManualExpected();
    void AddManualDone();
    // Zeroes the four counts; enabled and accumulating both follow the switch.
    void Reset(uint8_t enable);

    uint16_t GetExpected() const { return m_wExpected; }
    uint16_t GetReceived() const { return m_wReceived; }
    uint16_t GetSent() const { return m_wSent; }
    uint16_t GetAnswered() const { return m_wAnswered; }
    bool IsEnabled() const { return m_byEnabled != 0; }
    bool IsAccumulating() const { return m_byAccumulate != 0; }

private:
    CommCounter() = default;
    void TraceCounts() const;

    uint16_t m_wExpected = 0;
    uint16_t m_wReceived = 0;
    uint16_t m_wSent = 0;
    uint16_t m_wAnswered = 0;
    uint8_t m_byEnabled = 0;
    uint8_t m_byAccumulate = 0;
};
