#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "comm/serial/ReplyHubFakes.h"

// The hub as a transport sees it, keeping every table handed over as member/value texts.
class RecordingHub : public MockComToDataIF {
public:
    RecordingHub() {
        ON_CALL(*this, ReceiveReply).WillByDefault([this](const MemValSet* sets, int count) {
            m_tables.push_back(MembersOf(sets, static_cast<size_t>(count)));
            return true;
        });
        ON_CALL(*this, ReceiveMultiReply).WillByDefault([this](const std::vector<MemValSet>& sets) {
            m_tables.push_back(MembersOf(sets.data(), sets.size()));
            return true;
        });
    }

    const std::vector<MemberValues>& Tables() const { return m_tables; }

private:
    std::vector<MemberValues> m_tables;
};
