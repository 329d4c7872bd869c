/*
 * Tracks written commands until they are answered, time out or are removed. Replies lower the
 * count in the listed record, while the count and time-out it was added with stay beside it for a
 * resend. RemoveAnswered has to run before TakeTimedOut, which judges by waiting time alone and
 * would hand an answered record back as overdue.
 */
#include "comm/serial/CSentCmdList.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/trace/DebugTrace.h"

// Add refuses a record at kCapacity, so the vector never outgrows this reservation and its large
// records are not moved by a reallocation.
CSentCmdList::CSentCmdList() { m_vecSent.reserve(kCapacity); }

bool CSentCmdList::IsSameCmd(const SendCmdInfo& record, const SendCmdInfo& other) {
    return record.byCnt == other.byCnt && record.wCmdCode == other.wCmdCode;
}

bool CSentCmdList::Add(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    if (m_vecSent.size() >= kCapacity) {
        DebugTrace("CSentCmdList::Add: %zu commands listed, no room\r\n", m_vecSent.size());
        return false;
    }
    // The two extra values stay untouched when DecrementRemaining and StartParts change the
    // record, so TakeTimedOut can restore them.
    m_vecSent.push_back({record, record.nRemainReplies, record.dwTimeoutMs});
    return true;
}

bool CSentCmdList::HasRoom(size_t count) {
    std::lock_guard lock(m_mutex);
    return count + m_vecSent.size() < kCapacity;
}

bool CSentCmdList::HasSameLine(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_vecSent.begin(), m_vecSent.end(), [&](const SentCmd& sent) {
        return CMakeCmdMng::IsSameCommand(sent.record.szLine, record.szLine);
    });
}

size_t CSentCmdList::GetCount() {
    std::lock_guard lock(m_mutex);
    return m_vecSent.size();
}

// Takes no lock here: IsListed locks m_mutex, and a std::mutex must not be locked twice by one
// thread.
bool CSentCmdList::Contains(const SendCmdInfo& record) { return IsListed(record, false); }

bool CSentCmdList::AwaitsReply(const SendCmdInfo& record) { return IsListed(record, true); }

bool CSentCmdList::IsListed(const SendCmdInfo& record, bool onlyAwaitingReply) {
    std::lock_guard lock(m_mutex);
    if (m_vecSent.empty()) {
        DebugTrace("送信済みリストが存在しない\r\n");
        return false;
    }
    return std::any_of(m_vecSent.begin(), m_vecSent.end(), [&](const SentCmd& sent) {
        return IsSameCmd(sent.record, record) && (!onlyAwaitingReply || sent.record.nRemainReplies > 0);
    });
}

ServedRequests CSentCmdList::CopyLine(char* buffer, uint16_t size, const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    if (buffer == nullptr || size == 0) return {};
    const auto sent = std::find_if(m_vecSent.begin(), m_vecSent.end(),
                                   [&](const SentCmd& held) { return IsSameCmd(held.record, record); });
    if (sent == m_vecSent.end()) return {};
    // One byte is kept for the terminator: a buffer of 10 takes at most 9 characters. A size of 0
    // would wrap around here, hence the check above.
    const size_t length = std::min(std::strlen(sent->record.szLine), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, sent->record.szLine, length);
    buffer[length] = '\0';
    return sent->record.requests;
}

int CSentCmdList::DecrementRemaining(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    int remaining = kNotListed;
    for (SentCmd& sent : m_vecSent) {
        // The count is not held at zero: a further reply to a record already at 0 makes it -1,
        // which RemoveAnswered still removes.
        if (IsSameCmd(sent.record, record)) remaining = --sent.record.nRemainReplies;
    }
    return remaining;
}

void CSentCmdList::SetSendTick(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    for (SentCmd& sent : m_vecSent) {
        if (IsSameCmd(sent.record, record)) sent.record.dwSendTick = record.dwSendTick;
    }
}

void CSentCmdList::StartParts(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    for (SentCmd& sent : m_vecSent) {
        if (IsSameCmd(sent.record, record)) {
            // Only the working values change; nOwnRemain and dwOwnTimeout keep what a resend of
            // the whole command needs.
            sent.record.nRemainReplies = record.nRemainReplies;
            sent.record.dwTimeoutMs = kPartTimeout;
        }
    }
}

void CSentCmdList::RemoveAnswered() {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_vecSent, [](const SentCmd& sent) { return sent.record.nRemainReplies <= 0; });
}

void CSentCmdList::TakeTimedOut(std::vector<SendCmdInfo>& overdue, uint32_t now) {
    std::lock_guard lock(m_mutex);
    for (auto sent = m_vecSent.begin(); sent != m_vecSent.end();) {
        const uint32_t waited = now - sent->record.dwSendTick;  // unsigned: right across the tick wrap
        // A wait equal to the time-out still counts as in time: with 3000 ms, 3000 stays and 3001
        // is overdue. Across the wrap, a send at 0xFFFFFF00 checked at 0x00000100 has waited 512
        // ms.
        if (waited <= sent->record.dwTimeoutMs) {
            ++sent;
            continue;
        }
        DebugTrace("TIME OUT  %d = %d - %d  \r\n", static_cast<int>(waited), static_cast<int>(now),
                   static_cast<int>(sent->record.dwSendTick));
        SendCmdInfo resend = sent->record;
        resend.nRemainReplies = sent->nOwnRemain;
        resend.dwTimeoutMs = sent->dwOwnTimeout;
        overdue.push_back(resend);
        // erase returns the record after the removed one, so the loop goes on without skipping
        // any.
        sent = m_vecSent.erase(sent);
    }
}

void CSentCmdList::Remove(const SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_vecSent, [&](const SentCmd& sent) { return IsSameCmd(sent.record, record); });
}

void CSentCmdList::Clear() {
    std::lock_guard lock(m_mutex);
    m_vecSent.clear();
}
