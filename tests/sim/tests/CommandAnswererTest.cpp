/*
 * Feeds requests as member lists straight to a CommandAnswerer and compares its reply lines as
 * text, so no serial line, framing or checksum takes part. Single exchanges stand in a table that
 * runs each one against a fresh station; requests that build on each other have tests of their
 * own. The answerer works on the station model it is given: what a request writes shows up in
 * later replies and in the model itself, so the order of requests within a test counts. A command
 * that gets no reply gives an empty list of lines.
 */
#include <gtest/gtest.h>

#include "sim/CommandAnswerer.h"

namespace ksvsim {
namespace {

// Requests and replies written as line text without SUM, to keep the tables readable.
MemberList Members(const std::string& text) {
    // Only the first colon of a set splits the name from the value, so a value may hold more of
    // them. A set without a colon would become both name and value, because npos + 1 is 0.
    MemberList members;
    size_t start = 0;
    // Equal counts too: after a trailing comma, start is the text's size, which substr still
    // accepts, and the last set comes out empty.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string set = text.substr(start, comma - start);
        const size_t colon = set.find(':');
        members.push_back({set.substr(0, colon), set.substr(colon + 1)});
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return members;
}

// Puts a comma before each member but the first, told by the text still being empty. For texts
// whose sets each have a colon this undoes Members.
std::string Text(const MemberList& members) {
    std::string text;
    for (const Member& member : members) text += (text.empty() ? "" : ",") + member.name + ":" + member.value;
    return text;
}

// One text per reply line, so a comparison also fixes how many lines came and in what order.
std::vector<std::string> Texts(const std::vector<MemberList>& lines) {
    std::vector<std::string> texts;
    for (const MemberList& line : lines) texts.push_back(Text(line));
    return texts;
}

// Units are addressed by their place in this list, in hex: UNIT:01 is the one with an input byte,
// an output byte and a current, UNIT:02 the one with two channels and a mail reply. The table
// below spells these values out, so a change here needs its replies changed too. 8766 days is 223E
// in hex, the day dateTime begins with.
StationModel SmallStation() {
    std::string error;
    auto model = StationModel::LoadText(R"({
        "switches": "00000102", "diagnosis": "04", "dateTime": "223E0C223800", "readOnly": "4B53",
        "units": [
          {"word": "07000000", "version": "010203000000"},
          {"word": "2B180101", "input": "0F", "output": "F0", "diagnosis": "0102",
           "current": "0000000000000000000000000000002A"},
          {"word": "51080400", "channelDiagnosis": ["0000", "0004"], "mailReply": "495300100100"}
        ],
        "errorLog": [
          {"days": 8766, "hour": 12, "minute": 34, "second": 56, "hundredths": 78, "code": "1001", "unit": 1},
          {"days": 8767, "code": "2003", "unit": 2, "channel": 1},
          {"days": 8768, "code": "3004", "unit": 0}
        ]})",
                                        error);
    // A helper that returns a value can't use ASSERT, so a description that fails to load is
    // reported here and an empty model is returned.
    EXPECT_TRUE(model) << error;
    return model.value_or(StationModel{});
}

struct Exchange {
    std::string request;
    std::string reply;  // empty: no reply
};

// GoogleTest finds this through the namespace of Exchange and shows a failing case by its request
// instead of the struct's raw bytes.
void PrintTo(const Exchange& exchange, std::ostream* out) { *out << exchange.request; }

class CommandAnswererReplyTest : public testing::TestWithParam<Exchange> {};

TEST_P(CommandAnswererReplyTest, AnswersWithTheMembersTheCommandExpects) {
    // Built anew for each row, so a row that writes can't change what another row reads.
    StationModel model = SmallStation();
    CommandAnswerer answerer(model);
    const auto reply = answerer.Answer(Members(GetParam().request));
    if (GetParam().reply.empty()) {
        // The message after << is evaluated only when the check fails, that is when there is a
        // first line to show; front() is not reached on an empty list.
        EXPECT_TRUE(reply.empty()) << Texts(reply).front();
    } else {
        // Comparing whole lists demands exactly one line with its members in this order, which
        // differs between commands: 1010 puts RES after DATA, 1020 before it.
        EXPECT_EQ(Texts(reply), std::vector<std::string>{GetParam().reply});
    }
}

// The description gives two read-only bytes; the reply fills them up with zeros to 256 bytes, 4 +
// 508 = 512 characters.
const std::string kReadOnlyHex = "4B53" + std::string(508, '0');

// The record in the 4000 row reads: day 223F (8767), four zero bytes for the time left out, code
// 2003, the word of unit 2, unit 02, channel 01 and two zero bytes, closed by a semicolon.
// POS:0005 lies past the three entries and gets NUM:00 with RES:OK, not a refusal. UNIT:07 is not
// in the list and gets RES:NG. For 5121 the data must fit the unit: FF suits the single byte of
// unit 1, FFFF is refused.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandAnswererReplyTest,
    testing::Values(
        Exchange{"CMD:0000,CNT:01,DATA:223E0C2238", "CMD:0000,CNT:01"},
        Exchange{"CMD:0004,CNT:02", "CMD:0004,CNT:02,DATA:00000102"},
        Exchange{"CMD:0010,CNT:03,UNIT:00", "CMD:0010,CNT:03,RES:OK,UNIT:00,DATA:010203000000"},
        Exchange{"CMD:0010,CNT:03,UNIT:07", "CMD:0010,CNT:03,RES:NG,UNIT:07"},
        Exchange{"CMD:0100,CNT:04,DATA:223F01020304", "CMD:0100,CNT:04,DATA:223F01020304"},
        Exchange{"CMD:0200,CNT:05,DATA:13", ""},
        Exchange{"CMD:1000,CNT:06", "CMD:1000,CNT:06,DATA:04"},
        Exchange{"CMD:1010,CNT:07,UNIT:01", "CMD:1010,CNT:07,UNIT:01,DATA:0102,RES:OK"},
        Exchange{"CMD:1020,CNT:08,UNIT:02", "CMD:1020,CNT:08,UNIT:02,RES:OK,DATA:0000;0004;"},
        Exchange{"CMD:1020,CNT:08,UNIT:00", "CMD:1020,CNT:08,UNIT:00,RES:NG,DATA:0000;"},
        Exchange{"CMD:1100,CNT:09", "CMD:1100,CNT:09,RES:OK"},
        Exchange{"CMD:2000,CNT:0A", "CMD:2000,CNT:0A,DATA:0007000000;012B180101;0251080400;"},
        Exchange{"CMD:3000,CNT:0B", "CMD:3000,CNT:0B,RES:OK,DATA:00000000;00000000;00000000;"},
        Exchange{"CMD:4000,CNT:0C,REQ:01,POS:0001",
                 "CMD:4000,CNT:0C,REQ:01,POS:0001,NUM:01,RES:OK,DATA:223F0000000020035108040002010000;"},
        Exchange{"CMD:4000,CNT:0C,REQ:00,POS:0005", "CMD:4000,CNT:0C,REQ:00,POS:0005,NUM:00,RES:OK"},
        Exchange{"CMD:4100,CNT:0D", "CMD:4100,CNT:0D"},
        Exchange{"CMD:5001,CNT:0E", "CMD:5001,CNT:0E,RES:OK,NUM:00"},
        Exchange{"CMD:5022,CNT:0F,UNIT:01", "CMD:5022,CNT:0F,UNIT:01,RES:OK,DATA:00,DATA2:00"},
        Exchange{"CMD:5121,CNT:10,UNIT:01,RES:OFF,DATA:FF,DATA2:01", "CMD:5121,CNT:10,UNIT:01,RES:OK"},
        Exchange{"CMD:5121,CNT:10,UNIT:01,DATA:FFFF,DATA2:0101", "CMD:5121,CNT:10,UNIT:01,RES:NG"},
        Exchange{"CMD:6000,CNT:11", "CMD:6000,CNT:11,DATA:F0,DATA2:0F00000000"},
        Exchange{"CMD:6010,CNT:12,UNIT:01",
                 "CMD:6010,CNT:12,UNIT:01,RES:OK,DATA:0000000000000000000000000000002A"},
        Exchange{"CMD:9330,CNT:13,POS:000A", "CMD:9330,CNT:13,RES:OK"},
        Exchange{"CMD:E100,CNT:14,DATA:RELEASECODE0001", ""},
        Exchange{"CMD:E110,CNT:15", ""},
        Exchange{"CMD:E210,CNT:16,UNIT:02,LEN:0002,DATA:4F4E,DATA2:01,RES:ON",
                 "CMD:E210,CNT:16,UNIT:02,LEN:0006,DATA:495300100100"},
        Exchange{"CMD:E210,CNT:16,UNIT:02,LEN:0002,DATA:4F43,DATA2:01,RES:OFF", "CMD:E210,CNT:16,UNIT:02,RES:OK"},
        Exchange{"CMD:F010,LEN:0002,POS:0010", "CMD:F010,POS:0010,LEN:0002,DATA:0000,RES:OK"},
        Exchange{"CMD:F113,CNT:17,UNIT:01,DATA:02", "CMD:F113,CNT:17,UNIT:01,DATA:02,RES:OK"},
        Exchange{"CMD:7010,CNT:18", "CMD:7010,CNT:18,RES:OK,DATA:" + kReadOnlyHex}));

TEST(CommandAnswererTest, SettingsWriteIsReadBack) {
    StationModel model = SmallStation();
    // Writes go into this very model, not a copy, which lets the test look at the settings
    // directly at its end. The model has to outlive the answerer.
    CommandAnswerer answerer(model);
    // POS is the start minus one: start 0x10.
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:3110,CNT:01,LEN:0002,POS:000F,ALL:0002,UNIT:01,DATA:ABCD"))),
              std::vector<std::string>{"CMD:3110,CNT:01,UNIT:01,RES:OK"});
    // Start 0 is written as FFFFFFFF.
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:3110,CNT:02,LEN:0001,POS:FFFFFFFF,ALL:0001,UNIT:01,DATA:77"))),
              std::vector<std::string>{"CMD:3110,CNT:02,UNIT:01,RES:OK"});
    const auto reply = answerer.Answer(Members("CMD:3010,CNT:03,UNIT:01"));
    ASSERT_EQ(reply.size(), 1u);
    // 256 bytes take 512 characters, two per byte, so the write at byte 0x10 shows up at character
    // 0x20. LEN in the reply is one less than the size, 00FF.
    std::string settings(512, '0');
    settings.replace(0, 2, "77");
    settings.replace(0x20, 4, "ABCD");
    EXPECT_EQ(Text(reply[0]), "CMD:3010,CNT:03,LEN:00FF,POS:0000,UNIT:01,RES:OK,DATA:" + settings);
    // A write past the memory's end is refused and changes nothing.
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:3110,CNT:04,LEN:0002,POS:00FE,ALL:0002,UNIT:01,DATA:1111"))),
              std::vector<std::string>{"CMD:3110,CNT:04,UNIT:01,RES:NG"});
    // POS 00FE means start 255, so two bytes would reach 256, one past the last place. Byte 255
    // itself is inside and still 0: the write is refused whole, not cut to fit.
    EXPECT_EQ(model.Units()[1].settings[255], 0);
}

TEST(CommandAnswererTest, MultiLineWriteIsAnsweredOnceAfterItsLastLine) {
    StationModel model = SmallStation();
    CommandAnswerer answerer(model);
    // 510 characters are 255 bytes (LEN 00FF); the single byte of the second line completes the
    // 256 of ALL 0100. PART counts down to 00, the last line. Both lines carry the same POS, the
    // start of the whole write, so a line's place follows from the bytes before it.
    const std::string first(510, 'A');
    const std::string second = "BB";
    EXPECT_TRUE(answerer
                    .Answer(Members("CMD:3110,CNT:05,PART:01,LEN:00FF,POS:FFFFFFFF,ALL:0100,PALL:02,UNIT:01,DATA:" +
                                    first))
                    .empty());
    EXPECT_EQ(Texts(answerer.Answer(
                  Members("CMD:3110,CNT:05,PART:00,LEN:0001,POS:FFFFFFFF,ALL:0100,PALL:02,UNIT:01,DATA:" + second))),
              std::vector<std::string>{"CMD:3110,CNT:05,UNIT:01,RES:OK"});
    // Bytes 254 and 255 lie on either side of the seam between the two lines.
    EXPECT_EQ(model.Units()[1].settings[254], 0xAA);
    EXPECT_EQ(model.Units()[1].settings[255], 0xBB);
}

TEST(CommandAnswererTest, MultiLineWriteWithAMissingLineIsRefused) {
    StationModel model = SmallStation();
    CommandAnswerer answerer(model);
    // PART 02 of three is followed by 00, so 01 is missing. Data has to wait until the write is
    // complete: had this line been applied as it came, the unit would be forced in spite of the
    // NG.
    EXPECT_TRUE(answerer.Answer(Members("CMD:5122,CNT:06,UNIT:01,RES:OFF,PART:02,PALL:03,DATA:F0,DATA2:F0")).empty());
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:5122,CNT:06,UNIT:01,PART:00,PALL:03,DATA:,DATA2:"))),
              std::vector<std::string>{"CMD:5122,CNT:06,UNIT:01,RES:NG"});
    EXPECT_FALSE(model.Units()[1].outputForce.IsForced());
}

TEST(CommandAnswererTest, ForcedUnitsComeAsPartsOfTheStationForceReply) {
    StationModel model = SmallStation();
    CommandAnswerer answerer(model);
    answerer.Answer(Members("CMD:5121,CNT:01,UNIT:01,RES:OFF,DATA:0F,DATA2:03"));
    // First a line for the station with the number of forced units, then one for the forced unit;
    // PART runs on across both, 01 then 00. The extra parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:5001,CNT:02"))),
              (std::vector<std::string>{"CMD:5001,CNT:02,RES:OK,NUM:01,PART:01,PALL:02",
                                        "CMD:5001,CNT:02,RES:OK,UNIT:01,PART:00,PALL:02,DATA:0F,DATA2:03"}));
    // A force set with 5121 counts under 5001 but not under 5002.
    EXPECT_EQ(Texts(answerer.Answer(Members("CMD:5002,CNT:03"))),
              std::vector<std::string>{"CMD:5002,CNT:03,RES:OK,NUM:00"});
}

TEST(CommandAnswererTest, LongRepliesAreSplitIntoCountedDownParts) {
    StationModel model = SmallStation();
    model.SetPartChars(200);
    CommandAnswerer answerer(model);

    const auto settings = answerer.Answer(Members("CMD:3010,CNT:01,UNIT:00"));
    ASSERT_EQ(settings.size(), 3u);  // 512 characters in pieces of 200
    std::string joined;
    for (size_t index = 0; index < settings.size(); ++index) {
        // 512 characters make pieces of 200, 200 and 112. PART runs 02, 01, 00, so index 0 pairs
        // with 2. LEN stays 00FF in each part, since it speaks of the whole settings and not of
        // the piece.
        EXPECT_EQ(FindValue(settings[index], "PART"), ToHex(static_cast<std::uint32_t>(2 - index), 2));
        EXPECT_EQ(FindValue(settings[index], "PALL"), "03");
        EXPECT_EQ(FindValue(settings[index], "LEN"), "00FF");
        EXPECT_EQ(FindValue(settings[index], "CNT"), "01");
        joined += FindValue(settings[index], "DATA").value_or("");
    }
    EXPECT_EQ(joined, std::string(512, '0'));

    // Takes effect although the answerer already exists. A record is 32 digits and a semicolon, 33
    // characters, so three records go out as 66 and 33, while NUM still counts all three.
    model.SetPartChars(66);  // two log records a part
    const auto log = answerer.Answer(Members("CMD:4000,CNT:02,REQ:00,POS:0000"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(FindValue(log[0], "NUM"), "03");
    EXPECT_EQ(FindValue(log[0], "DATA")->size(), 66u);
    EXPECT_EQ(FindValue(log[1], "DATA")->size(), 33u);
    EXPECT_EQ(FindValue(log[1], "PART"), "00");
}

// Each ISDU read an IO-Link master receives is kept with its port, index and subindex, whether the
// device holds the index or not; an ISDU write, another mail and a mail to a unit that is no
// IO-Link master are not reads.
TEST(CommandAnswererTest, KeepsEveryIsduReadAMasterReceived) {
    std::string error;
    auto model = StationModel::LoadText(R"({"units": [{"word": "07000000"}, {"word": "D3000D05", "ports": [
        {"mode": 1, "isdu": [{"index": 64, "subindex": 0, "bytes": "00"}]}, {"mode": 1}]}]})",
                                        error);
    ASSERT_TRUE(model) << error;
    CommandAnswerer answerer(*model);
    // Byte 2 of the mail is the port, bytes 3 and 4 the index, byte 5 the subindex: 01 012C 02 is
    // port 1, index 300, subindex 2. Adding 0x80 to the port byte makes it a write.
    for (const char* mail : {"UNIT:01,DATA:4953000040000000",      // port 0, index 64: held
                             "UNIT:01,DATA:495301012C020000",      // port 1, index 300, subindex 2: unknown
                             "UNIT:01,DATA:49538000400001000F",    // a write of index 64
                             "UNIT:01,DATA:504500",                // the port error log
                             "UNIT:00,DATA:4953000040000000"})     // no IO-Link master
        answerer.Answer(Members(std::string("CMD:E210,CNT:01,LEN:0008,") + mail + ",DATA2:06,RES:ON"));
    const std::vector<ReceivedIsduRead>& reads = answerer.IsduReads();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].unitWord, 0xD3000D05u);
    EXPECT_EQ(std::vector<int>({reads[0].port, reads[0].index, reads[0].subindex}), std::vector<int>({0, 64, 0}));
    EXPECT_EQ(std::vector<int>({reads[1].port, reads[1].index, reads[1].subindex}), std::vector<int>({1, 300, 2}));
    // Not strictly less, as two reads may fall on the same clock reading.
    EXPECT_LE(reads[0].at, reads[1].at);
}

}  // namespace
}  // namespace ksvsim
