/*
 * Turns name/value pairs into the reply tables the hub takes, hands them to its receive calls, and
 * reads stored data back as byte vectors or hexadecimal text, so a test can write both its input
 * and its expectation as literals. The delivery helpers share one conversion and pass on the hub's
 * own bool. HubWithQueue covers the sending side: its mock switch appends each reserved request to
 * two parallel vectors, which tests read back and clear together.
 */
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/ComManager_IF.h"
#include "comm/serial/MemValSet.h"
#include "data/CDataMgr.h"

using Members = std::vector<std::pair<std::string, std::string>>;

// A reply table as a transport hands it over: CMD first, then the members.
inline std::vector<MemValSet> Reply(const Members& members) {
    // Sized up front so that sets[i] exists; the order of the pairs is kept, so putting CMD first
    // is up to the caller.
    std::vector<MemValSet> sets(members.size());
    for (size_t i = 0; i < members.size(); ++i) sets[i].SetMemVal(members[i].first, members[i].second);
    return sets;
}

inline bool Deliver(CDataMgr& hub, const Members& members) {
    // The table lives in this local, so the pointer given to the hub is valid only until the call
    // returns.
    const std::vector<MemValSet> sets = Reply(members);
    return hub.ReceiveReply(sets.data(), static_cast<int>(sets.size()));
}

// The reply as the transport hands it over: the answer to these requests of the hub.
inline bool DeliverFor(CDataMgr& hub, const ServedRequests& requests, const Members& members) {
    const std::vector<MemValSet> sets = Reply(members);
    return hub.ReceiveRequestReply(requests, sets.data(), static_cast<int>(sets.size()));
}

// The parts of a multi-part reply, flattened in arrival order.
inline bool DeliverParts(CDataMgr& hub, const std::vector<Members>& parts) {
    std::vector<MemValSet> list;
    for (const Members& part : parts) {
        const std::vector<MemValSet> sets = Reply(part);
        // No separator goes between the parts: where one begins shows only from its own members.
        list.insert(list.end(), sets.begin(), sets.end());
    }
    return hub.ReceiveMultiReply(list);
}

// One unit-order record: position byte and unit word, as 10 hexadecimal digits.
inline std::string OrderRecord(uint8_t position, uint32_t word) {
    // Ten digits and the terminating zero need 11 bytes. Position 2 with word 0xD3001004 gives
    // "02D3001004".
    char text[16];
    std::snprintf(text, sizeof(text), "%02X%08X", position, word);
    return text;
}

// A word's index in the list becomes its position byte: {0x07000000, 0x2B080100} gives
// "0007000000;012B080100". The byte wraps after 255, so a 257th word would carry position 00
// again. An empty list gives an empty string.
inline std::string UnitOrderData(const std::vector<uint32_t>& words) {
    std::string data;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) data += ";";
        data += OrderRecord(static_cast<uint8_t>(i), words[i]);
    }
    return data;
}

// CNT stays "01" however many words are given.
inline bool DeliverUnitOrder(CDataMgr& hub, const std::vector<uint32_t>& words) {
    return Deliver(hub, {{"CMD", "2000"}, {"CNT", "01"}, {"DATA", UnitOrderData(words)}});
}

// Copies the bytes, so the result no longer depends on the hub's storage. A null pointer gives an
// empty vector, whatever the length says.
inline std::vector<uint8_t> BlockBytes(const DataBlock& block) {
    if (block.pData == nullptr) return {};
    return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

// The block starts with a null pointer, so if the hub leaves it untouched the caller gets an empty
// vector rather than an error.
inline std::vector<uint8_t> StationBytes(CDataMgr& hub, int32_t kind, uint16_t length = 0xFFFF) {
    DataBlock block(nullptr, length, kind, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    hub.GetStationData(&block);
    return BlockBytes(block);
}

inline std::vector<uint8_t> UnitBytes(CDataMgr& hub, int32_t index, int32_t kind, int32_t selector = 0,
                                      int32_t mode = DataBlock::kModePlain) {
    DataBlock block(nullptr, 0xFFFF, kind, mode, 0, selector);
    hub.GetUnitData(index, &block);
    return BlockBytes(block);
}

inline std::string HexOf(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Two digits and the terminating zero.
    char pair[3];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        text += pair;
    }
    return text;
}

// A method with no action set answers with gmock's default, false for the bool ones, so a test
// that needs one of those to succeed must set it.
class MockComManager : public ComManager_IF {
public:
    MOCK_METHOD(void, SetTransport, (UsbComMngIF*, HttpComMngIF*), (override));
    MOCK_METHOD(void, SetDataIF, (CComToDataIF*), (override));
    MOCK_METHOD(bool, Connect, (const std::string&, ComMode), (override));
    MOCK_METHOD(void, Disconnect, (), (override));
    MOCK_METHOD(bool, Receive, (), (override));
    MOCK_METHOD(bool, AnalyzeReceived, (), (override));
    MOCK_METHOD(bool, SendNext, (), (override));
    MOCK_METHOD(int32_t, CheckTimeout, (), (override));
    MOCK_METHOD(bool, ReserveSend, (uint16_t, const CmdParamMap&, SendQueuePosition, uint32_t, uint32_t), (override));
    MOCK_METHOD(size_t, WithdrawQueuedReads, (uint32_t), (override));
    MOCK_METHOD(bool, IsRequestUnsent, (uint32_t), (override));
    MOCK_METHOD(std::vector<uint32_t>, TakeUnsentAtClose, (), (override));
    MOCK_METHOD(bool, IsConnected, (), (override));
    MOCK_METHOD(ComMode, GetComMode, (), (override));
    MOCK_METHOD(void, SetUserAndPassword, (std::string, std::string), (override));
};

// One request as the switch received it.
struct QueuedRequest {
    uint16_t code;
    CmdParamMap params;
    SendQueuePosition position;
    uint32_t asker = RequestAsker::kProgram;

    // Compares asker too: an expected request that leaves it out matches only one queued by
    // kProgram.
    bool operator==(const QueuedRequest&) const = default;
};

// A hub wired to a mock switch that records every queued request and reports the given link.
class HubWithQueue {
public:
    explicit HubWithQueue(ComMode mode = ComMode::Usb) {
        using testing::_;
        using testing::Invoke;
        using testing::Return;
        // AnyNumber permits the call without requiring it.
        EXPECT_CALL(m_switch, SetTransport(_, _)).Times(testing::AnyNumber());
        // Reads m_mode at the time of the call, so a later SetMode takes effect at once. The
        // lambdas hold this, so the object must stay where it was built.
        ON_CALL(m_switch, GetComMode()).WillByDefault(Invoke([this] { return m_mode; }));
        EXPECT_CALL(m_switch, GetComMode()).Times(testing::AnyNumber());
        // The connection follows from the mode: Closed is the one mode that reports no connection.
        ON_CALL(m_switch, IsConnected()).WillByDefault(Invoke([this] { return m_mode != ComMode::Closed; }));
        ON_CALL(m_switch, ReserveSend(_, _, _, _, _))
            .WillByDefault(Invoke(
                [this](uint16_t code, const CmdParamMap& params, SendQueuePosition position, uint32_t asker,
                       uint32_t request) {
                    // Both vectors grow together, so entry i of each belongs to the same request.
                    m_queue.push_back({code, params, position, asker});
                    m_requests.push_back(request);
                    return true;
                }));
        // A test may add its own EXPECT_CALL later; gmock tries the newest first.
        EXPECT_CALL(m_switch, ReserveSend(_, _, _, _, _)).Times(testing::AnyNumber());
        m_mode = mode;
        // Comes last: gmock wants expectations set before the mock is used, and anything the hub
        // asks of the switch while attaching already gets the chosen mode.
        hub.SetComManager(&m_switch, nullptr, nullptr);
    }

    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> codes;
        for (const QueuedRequest& request : m_queue) codes.push_back(request.code);
        return codes;
    }
    const std::vector<QueuedRequest>& Queue() const { return m_queue; }
    // The hub's request id each queued request carried, 0 for none, in the order queued.
    const std::vector<uint32_t>& RequestIds() const { return m_requests; }
    void ClearQueue() {
        m_queue.clear();
        m_requests.clear();
    }
    void SetMode(ComMode mode) { m_mode = mode; }
    MockComManager& Switch() { return m_switch; }

    testing::NiceMock<MockComManager> m_switch;
    // Declared after m_switch and so destroyed before it, which keeps the hub's pointer to the
    // switch valid to the end.
    CDataMgr hub;

private:
    ComMode m_mode = ComMode::Usb;
    std::vector<QueuedRequest> m_queue;
    std::vector<uint32_t> m_requests;
};
