/*
 * Checks that login bytes in settings data never show in a trace while the rest of the traffic
 * stays readable. One test masks raw received chunks, which may hold several lines, a cut line or
 * the tail of an earlier one. The other masks a single line whose position is out of range. The
 * login is the only source of "AA" in the replies, so finding that pair means a leak.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/serial/trace/SettingsTraceMask.h"

namespace {

// Settings bytes 0..63 as "00", 64..95 (the login) as "AA", the rest as "00".
std::string SettingsHex() { return std::string(2 * 64, '0') + std::string(64, 'A') + std::string(2 * 160, '0'); }

TEST(SettingsTraceMaskReceived, EveryLineOfAReadIsMaskedAndLeadingBytesShownByCount) {
    const std::string reply = "CMD:3010,CNT:01,LEN:00FF,POS:0000,UNIT:00,RES:OK,DATA:" + SettingsHex() + ",SUM:12\r\n";
    const std::string other = "CMD:0004,CNT:02,RES:OK,DATA:00000000,SUM:33\r\n";
    // The header takes 54 characters and the login ends 192 hex digits into DATA, so a cut at 250
    // still contains all of it. The leftover "AAAAAA,SUM:12" with its CR LF makes the 15 bytes
    // reported by count.
    const struct {
        const char* name;
        std::string bytes;
        bool showsLogin;
        std::string expectedStart;
    } cases[] = {
        {"one whole reply", reply, false, "CMD:3010,CNT:01,"},
        {"two lines in one read", other + reply, false, other},
        {"a reply cut short", reply.substr(0, 250), false, "CMD:3010,"},
        {"the rest of an earlier line first", "AAAAAA,SUM:12\r\n" + other, false, "<15 bytes>" + other},
        {"no line start at all", "AAAA", false, "<4 bytes>"},
    };
    for (const auto& c : cases) {
        const std::string masked = SettingsTraceMask::MaskReceivedBytes(c.bytes);
        EXPECT_EQ(masked.find("AA") != std::string::npos, c.showsLogin) << c.name << ": " << masked;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(masked.rfind(c.expectedStart, 0), 0u) << c.name << ": " << masked;
    }
    EXPECT_EQ(SettingsTraceMask::MaskReceivedBytes(other), other);
}

// The position comes from the wire: one outside the settings memory, however large, masks the
// whole piece.
TEST(SettingsTraceMaskLine, PositionOutsideTheMemoryMasksTheWholePiece) {
    // 0100 is the first position past the 256 bytes, 7FFFFFFF would overflow a signed 32-bit sum,
    // and FFFFFFFFFF does not fit in 32 bits at all.
    for (const char* pos : {"0100", "7FFFFFFF", "FFFFFFFFFF"}) {
        const std::string line = std::string("CMD:3110,CNT:01,POS:") + pos + ",UNIT:00,DATA:AABB,SUM:12";
        EXPECT_EQ(SettingsTraceMask::MaskLine(line), std::string("CMD:3110,CNT:01,POS:") + pos + ",UNIT:00,DATA:****,SUM:12")
            << pos;
    }
}

}  // namespace
