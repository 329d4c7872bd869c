#pragma once

// The station every whole-path benchmark talks to: a terminal, 8 digital input units (1 byte),
// 8 four-channel analog input units (8 bytes) and an IO-Link master (16 input and 16 output
// bytes), 18 units in all, with replies of the sizes that station sends.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/SendCmdInfo.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "data/CDataMgr.h"

namespace station_fixture {

constexpr double kBitsPerCharacter = 10.0;
constexpr double kBaud = 115200.0;

inline double WireMicros(size_t characters) {
    return static_cast<double>(characters) * kBitsPerCharacter / kBaud * 1e6;
}

inline std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

inline std::vector<uint32_t> UnitWords() {
    std::vector<uint32_t> words = {0x07000000};
    for (int i = 0; i < 8; ++i) words.push_back(0x2B080100);
    for (int i = 0; i < 8; ++i) words.push_back(0x52080800);
    words.push_back(0xD3001010);
    return words;
}

constexpr int kInputBytes = 8 + 8 * 8 + 16;
constexpr int kOutputBytes = 16;
constexpr int kReadOnlyBytes = 256;

inline std::string HexBytes(int count, uint32_t seed) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Hex((seed + static_cast<uint32_t>(i) * 7) & 0xFF, 2);
    return text;
}

// The members of each reply after CMD and CNT, and before SUM.
inline std::string UnitOrderMembers() {
    const std::vector<uint32_t> words = UnitWords();
    std::string order;
    for (size_t i = 0; i < words.size(); ++i) order += Hex(static_cast<uint32_t>(i), 2) + Hex(words[i], 8) + ";";
    return "DATA:" + order + ",";
}
inline std::string ManifoldDiagMembers() { return "DATA:00,"; }
inline std::string ProcessDataMembers() {
    return "DATA:" + HexBytes(kOutputBytes, 0xF0) + ",DATA2:" + HexBytes(kInputBytes, 0) + ",";
}
inline std::string CheckValueMembers() {
    std::string values;
    for (size_t i = 0; i < UnitWords().size(); ++i) values += Hex(0x00010002, 8) + ";";
    return "RES:OK,DATA:" + values + ",";
}
constexpr const char* kCurrentDataUnit = "UNIT:09,";
inline std::string CurrentUnitDataMembers() { return std::string(kCurrentDataUnit) + "RES:OK,DATA:" + HexBytes(16, 0x30) + ","; }
inline std::string ReadOnlyDataMembers() { return "RES:OK,DATA:" + HexBytes(kReadOnlyBytes, 0x41) + ","; }

// One request as the sent list holds it and the whole line of its reply.
struct Exchange {
    SendCmdInfo sent;
    std::string wire;
};

// A request to one unit carries its UNIT member, which the reply must repeat.
inline Exchange MakeExchange(uint16_t code, uint8_t cnt, const std::string& members,
                             const std::string& requestMembers = "") {
    Exchange exchange;
    const std::string head = "CMD:" + Hex(code, 4) + ",CNT:" + Hex(cnt, 2) + ",";
    WithSum(head + requestMembers).copy(exchange.sent.szLine, SendCmdInfo::kLineSize - 1);
    exchange.sent.byCnt = cnt;
    exchange.sent.wCmdCode = code;
    exchange.sent.nRemainReplies = 1;
    exchange.wire = WithSum(head + members);
    return exchange;
}

// Hands every accepted reply to the hub, as the USB transport does.
class HubHandOver : public ReplyHandOverIF {
public:
    explicit HubHandOver(CDataMgr& hub) : m_hub(hub) {}
    bool HandOverReply(const MemValSet* sets, int count) override { return m_hub.ReceiveReply(sets, count); }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return m_hub.ReceiveMultiReply(sets); }

private:
    CDataMgr& m_hub;
};

}  // namespace station_fixture
