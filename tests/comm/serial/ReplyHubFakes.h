/*
 * Test doubles for the side that takes in replies: a mock hub, an adapter that forwards hand-overs
 * to a hub and returns its answer, and MembersOf, which turns records into pairs that a test can
 * compare.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/replies/ReplyHandOverIF.h"

class MockComToDataIF : public CComToDataIF {
public:
    MOCK_METHOD(bool, ReceiveReply, (const MemValSet*, int), (override));
    MOCK_METHOD(bool, ReceiveMultiReply, (const std::vector<MemValSet>&), (override));
    MOCK_METHOD(void, ReceiveFailedRead, (uint16_t, ReadFailure), (override));
    MOCK_METHOD(bool, IsAwaitedRead, (uint16_t), (override));
};

// Stands in for the USB transport: passes every hand-over straight to the hub.
class HubHandOver : public ReplyHandOverIF {
public:
    explicit HubHandOver(CComToDataIF& hub) : m_hub(hub) {}
    bool HandOverReply(const MemValSet* sets, int count) override { return m_hub.ReceiveReply(sets, count); }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return m_hub.ReceiveMultiReply(sets); }

private:
    // Held by reference, so the hub must outlive this object.
    CComToDataIF& m_hub;
};

using MemberValues = std::vector<std::pair<std::string, std::string>>;

inline MemberValues MembersOf(const MemValSet* sets, size_t count) {
    MemberValues members;
    // Each text is copied up to its terminator, so the result stays valid after the sets are gone.
    for (size_t i = 0; i < count; ++i) members.emplace_back(sets[i].szMember, sets[i].szValue);
    return members;
}
