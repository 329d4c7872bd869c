/*
 * Tests how a parsed reply line is judged before its data is used. PatternRule gives one
 * CAnalyzeCmd a few member rules and reads back the verdict and the stderr trace. AnalyserCheck
 * works one level up: it hands CCmdCheck::CheckCmd the reply together with the line that was sent,
 * then reads the error kind from the record shared through LogManager. Lines are parsed by
 * ReplyTable, which adds a SUM set to the body, so a table holds one set more than the body shows.
 * An accepted reply may also gain sets, which is why some tests look at the table after the
 * verdict.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/CmdLineFixtures.h"
#include "ReplyLineFixtures.h"
#include "comm/serial/replies/CAnalyzeCmd.h"
#include "comm/serial/replies/CAnalyzeCmd_GetForceData.h"
#include "comm/serial/replies/CAnalyzeCmd_GetForceManifold.h"
#include "comm/serial/replies/CAnalyzeCmd_GetLogData.h"
#include "comm/serial/replies/CAnalyzeCmd_Reply.h"
#include "comm/serial/replies/CAnalyzeCmd_SendAnyMail.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

namespace {

using testing::HasSubstr;

// An analyser with CMD, CNT, SUM required and two patterns of one member each.
class PatternRule : public testing::Test {
protected:
    // The last argument of AddSetType is the pattern number, and eREQUIRED puts a member outside
    // the numbered patterns. The tests add their own patterns on top of these three, so a body
    // needs CMD and CNT, while SUM comes from ReplyTable.
    void SetUp() override {
        analyzer.AddSetType("CNT", kKindHexFixed, 2, eREQUIRED);
        analyzer.AddSetType("SUM", kKindHexFixed, 2, eREQUIRED);
        analyzer.AddSetType("CMD", kKindExactNumber, 0x6000, eREQUIRED);
    }

    // The analyser writes its reasons to stderr, so the call is captured and the text kept in
    // trace, which holds the last call's output alone. The count check catches a body that did not
    // parse, which could otherwise look like a rejected pattern.
    bool Passes(const std::string& body) {
        const ReplyTable table(body);
        EXPECT_GT(table.count, 0);
        testing::internal::CaptureStderr();
        const bool passed = analyzer.CheckSetPattern(table.sets, table.count);
        trace = testing::internal::GetCapturedStderr();
        return passed;
    }

    CAnalyzeCmd analyzer;
    std::string trace;
};

TEST_F(PatternRule, RequiredMembersAlonePassWhateverPatternsAreDeclared) {
    analyzer.AddSetType("DATA", kKindHexAny, 0, 1);
    EXPECT_TRUE(Passes("CMD:6000,CNT:01,"));
}

// A line that goes beyond the required members must fill one pattern exactly. DATA fills pattern 1
// and DATA2 fills pattern 2, so either passes alone, but both together fail. OTHER belongs to no
// pattern and fails as well.
TEST_F(PatternRule, ExactlyOneCompletePatternAndNothingElse) {
    analyzer.AddSetType("DATA", kKindHexAny, 0, 1);
    analyzer.AddSetType("DATA2", kKindHexAny, 0, 2);
    EXPECT_TRUE(Passes("CMD:6000,CNT:01,DATA:01,"));
    EXPECT_TRUE(Passes("CMD:6000,CNT:01,DATA2:01,"));
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,DATA:01,DATA2:01,"));
    // One set more than a complete pattern fails, even when it repeats a declared member.
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,DATA:01,DATA:02,"));
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,OTHER:01,"));
}

// The same member may be declared in two patterns with different kinds. The value 01 suits both
// the free-length and the two-digit rule, so two patterns are complete and the line fails. The
// value 0102 has four digits, which leaves pattern 1 alone.
TEST_F(PatternRule, TwoPatternsCompleteAtOnceFail) {
    analyzer.AddSetType("DATA", kKindHexAny, 0, 1);
    analyzer.AddSetType("DATA", kKindHexFixed, 2, 2);
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,DATA:01,"));
    EXPECT_TRUE(Passes("CMD:6000,CNT:01,DATA:0102,"));
}

// A and B together form pattern 1, and B stands before CNT to show that order does not matter.
// HasValidSet goes on past A:XX, which is no result value, and finds A:NG, so one bad set does not
// spoil a later good one.
TEST_F(PatternRule, MemberMayStandAnywhereAndABadDuplicateDoesNotHide) {
    analyzer.AddSetType("A", kKindResult, 0, 1);
    analyzer.AddSetType("B", kKindHexFixed, 2, 1);
    EXPECT_TRUE(Passes("CMD:6000,B:0F,CNT:01,A:OK,"));
    const ReplyTable table("CMD:6000,A:XX,A:NG,");
    SetTypeInfo a;
    a.SetMember("A");
    a.nKind = kKindResult;
    EXPECT_TRUE(CAnalyzeCmd::HasValidSet(table.sets, table.count, a));
}

TEST_F(PatternRule, MissingRequiredMemberIsTraced) {
    EXPECT_FALSE(Passes("CMD:6001,CNT:01,"));
    // The traced 24576 is the declared code 0x6000 in decimal, so the message shows the value that
    // was expected and not the received 6001.
    EXPECT_THAT(trace, HasSubstr("Error Member =  CMD , 0,24576,0\r\n"));
    EXPECT_THAT(trace, HasSubstr("Error Member =  CMD\r\n"));
}

// Five members are required here (CMD, CNT, SUM, RES, UNIT), but the table has three sets, so the
// count alone rules the line out.
TEST_F(PatternRule, TooFewSetsForTheRequiredMembersAreLogged) {
    analyzer.AddSetType("RES", kKindResult, 0, eREQUIRED);
    analyzer.AddSetType("UNIT", kKindHexFixed, 2, eREQUIRED);
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,"));
    EXPECT_THAT(trace, HasSubstr("  TRACE : 必須のセットがない！"));
}

// Rules that AddSetType refuses leave no trace in the verdict. The 16-character name is declared
// as required, yet a line without it passes, so it was not stored. DATA was given two pattern
// numbers out of range, so it belongs to no pattern and a line carrying it fails.
TEST_F(PatternRule, PatternOutsideOneToSevenStoresNothing) {
    analyzer.AddSetType("DATA", kKindHexAny, 0, eEND);
    analyzer.AddSetType("DATA", kKindHexAny, 0, -1);
    analyzer.AddSetType("MUCHTOOLONGNAME1", kKindHexAny, 0, eREQUIRED);
    EXPECT_TRUE(Passes("CMD:6000,CNT:01,"));
    EXPECT_FALSE(Passes("CMD:6000,CNT:01,DATA:00,"));
}

// The first UNIT on each side is compared, so the later UNIT:03 in the reply has no effect. The
// values are compared as text: 02 and 2 differ although the number is the same. A sent line
// without the member counts as different.
TEST(SentValue, ComparesFirstReplySetWithFirstSentSet) {
    const ReplyTable reply("CMD:1010,CNT:01,UNIT:02,UNIT:03,");
    const ReplyTable sent("CMD:1010,CNT:01,UNIT:02,");
    const ReplyTable other("CMD:1010,CNT:01,UNIT:2,");
    const ReplyTable without("CMD:1010,CNT:01,RES:OK,");
    EXPECT_TRUE(CAnalyzeCmd::IsSameSentValue("UNIT", reply.sets, reply.count, sent.sets, sent.count));
    EXPECT_FALSE(CAnalyzeCmd::IsSameSentValue("UNIT", reply.sets, reply.count, other.sets, other.count));
    EXPECT_FALSE(CAnalyzeCmd::IsSameSentValue("UNIT", reply.sets, reply.count, without.sets, without.count));
}

// The member checks of the analysers with their sent-line comparisons, through CheckCmd.
class AnalyserCheck : public testing::Test {
protected:
    // Runs one reply through CheckCmd against the line sent. With sentFound false the sent line is
    // empty. The error record is shared by the whole process and is reset first, so Kind() tells
    // of this call. The table is kept in a member because CheckCmd takes the count by reference
    // and may append sets that the test then reads.
    bool Check(const std::string& replyBody, const std::string& sentBody, bool sentFound = true) {
        reply = std::make_unique<ReplyTable>(replyBody);
        EXPECT_GT(reply->count, 0);
        const std::string sent = sentFound ? WithSum(sentBody) : std::string();
        LogManager::GetInstance().m_comErr.Reset();
        testing::internal::CaptureStderr();
        const bool accepted = checker.CheckCmd(reply->sets, reply->count, sentFound, sent.c_str());
        trace = testing::internal::GetCapturedStderr();
        return accepted;
    }
    uint8_t Kind() const { return LogManager::GetInstance().m_comErr.kind; }

    CCmdCheck checker;
    std::unique_ptr<ReplyTable> reply;
    std::string trace;
};

TEST_F(AnalyserCheck, ReplyToNoSentCommandIsRefusedWithKind4) {
    EXPECT_FALSE(Check("CMD:0000,CNT:01,", "", false));
    EXPECT_EQ(Kind(), ComErrInfo::kWrongMembers);
    EXPECT_THAT(trace, HasSubstr("チェックしたけど　違う\r\n"));
}

// The code is looked up with its letter case: e210 finds no analyser, although E210 has one. A
// code that is unknown altogether, such as 1234, ends with the same kind.
TEST_F(AnalyserCheck, CodeWithoutAnalyserIsRefusedWithKind2) {
    EXPECT_FALSE(Check("CMD:e210,CNT:01,UNIT:02,RES:OK,", "CMD:E210,CNT:01,UNIT:02,"));
    EXPECT_EQ(Kind(), ComErrInfo::kNoAnalyser);
    EXPECT_THAT(trace, HasSubstr("そもそも存在していない\r\n"));
    EXPECT_FALSE(Check("CMD:1234,CNT:01,", "CMD:1234,CNT:01,"));
    EXPECT_EQ(Kind(), ComErrInfo::kNoAnalyser);
}

TEST_F(AnalyserCheck, CountOutsideTheTableIsRefusedWithKind3) {
    // This call is here to fill the reply table, and its verdict is not looked at. The calls below
    // reuse those sets with a count that is too large and then with zero.
    Check("CMD:0000,CNT:01,", "CMD:0000,CNT:01,");
    int count = 33;
    EXPECT_FALSE(checker.CheckCmd(reply->sets, count, true, ""));
    EXPECT_EQ(Kind(), ComErrInfo::kUnreadable);
    count = 0;
    EXPECT_FALSE(checker.CheckCmd(reply->sets, count, true, ""));
}

// A part may report a POS other than the one sent, here 0010 against 0000. Without PART and PALL
// the same POS is refused, and REQ has to match the sent line even in a part.
TEST_F(AnalyserCheck, LogDataPartsMayCarryTheirOwnPosition) {
    const std::string item = std::string(32, '0') + ";";
    const std::string sent = "CMD:4000,CNT:01,REQ:01,POS:0000,NUM:02,";
    EXPECT_TRUE(Check("CMD:4000,CNT:01,REQ:01,POS:0010,NUM:02,RES:OK,PART:01,PALL:02,DATA:" + item + ",", sent));
    EXPECT_FALSE(Check("CMD:4000,CNT:01,REQ:01,POS:0010,NUM:02,RES:OK,DATA:" + item + ",", sent));
    EXPECT_FALSE(Check("CMD:4000,CNT:01,REQ:02,POS:0000,NUM:02,RES:OK,PART:01,PALL:02,DATA:" + item + ",", sent));
}

// DATA has eight digits and DATA2 six, so the first line is refused. Leaving out both is accepted,
// but the unit must still be the one asked for.
TEST_F(AnalyserCheck, ForceDataNeedsEqualLengthsOrNeither) {
    const std::string sent = "CMD:5021,CNT:01,UNIT:02,";
    EXPECT_FALSE(Check("CMD:5021,CNT:01,UNIT:02,RES:OK,DATA:01020304,DATA2:010203,", sent));
    EXPECT_TRUE(Check("CMD:5021,CNT:01,UNIT:02,RES:OK,", sent));
    EXPECT_FALSE(Check("CMD:5021,CNT:01,UNIT:03,RES:OK,", sent));
}

// With PALL:03 the head part, PART:02, carries NUM and no UNIT, while parts 01 and 00 carry UNIT,
// DATA and DATA2, where DATA2 may be empty. NUM in the last part is refused, and so is PART
// without PALL.
TEST_F(AnalyserCheck, ManifoldForcePartsArePickedByPartAndPall) {
    const std::string sent = "CMD:5001,CNT:01,";
    EXPECT_TRUE(Check("CMD:5001,CNT:01,RES:OK,NUM:03,PART:02,PALL:03,", sent));
    EXPECT_FALSE(Check("CMD:5001,CNT:01,RES:OK,NUM:03,PART:02,PALL:03,UNIT:00,", sent));
    EXPECT_TRUE(Check("CMD:5001,CNT:01,RES:OK,UNIT:00,PART:01,PALL:03,DATA:01,DATA2:02,", sent));
    EXPECT_TRUE(Check("CMD:5001,CNT:01,RES:OK,UNIT:01,PART:00,PALL:03,DATA:01,DATA2:,", sent));
    EXPECT_FALSE(Check("CMD:5001,CNT:01,RES:OK,NUM:03,PART:00,PALL:03,", sent));
    EXPECT_FALSE(Check("CMD:5001,CNT:01,RES:OK,NUM:03,PART:02,", sent));
}

// The new values are cut from the sent DATA, 4953 00 1234 02 01: the four digits after the first
// six become INDEX and the next two SUBINDEX. The reply's six sets, SUM included, become eight, so
// the new ones stand at 6 and 7.
TEST_F(AnalyserCheck, IsduMailReplyGainsIndexAndSubindex) {
    const std::string mailReply = "CMD:E210,CNT:01,UNIT:02,LEN:0002,DATA:0A0B,";
    EXPECT_TRUE(Check(mailReply, "CMD:E210,CNT:01,UNIT:02,RES:ON,DATA:49530012340201,"));
    ASSERT_EQ(reply->count, 8);
    EXPECT_STREQ(reply->sets[6].szMember, "INDEX");
    EXPECT_STREQ(reply->sets[6].szValue, "1234");
    EXPECT_STREQ(reply->sets[7].szMember, "SUBINDEX");
    EXPECT_STREQ(reply->sets[7].szValue, "02");
}

// The sets are added when the sent DATA starts with 4953 and is long enough. 4F4E is another mail,
// and 49530012340 has eleven digits where the subindex ends at the twelfth. Both replies still
// pass with their six sets.
TEST_F(AnalyserCheck, OtherMailRepliesGainNothing) {
    const std::string mailReply = "CMD:E210,CNT:01,UNIT:02,LEN:0002,DATA:0A0B,";
    EXPECT_TRUE(Check(mailReply, "CMD:E210,CNT:01,UNIT:02,RES:ON,DATA:4F4E0000,"));
    EXPECT_EQ(reply->count, 6);
    EXPECT_TRUE(Check(mailReply, "CMD:E210,CNT:01,UNIT:02,RES:ON,DATA:49530012340,"));
    EXPECT_EQ(reply->count, 6);
    // Without a reply asked for, the mail's answer is RES alone.
    EXPECT_FALSE(Check(mailReply, "CMD:E210,CNT:01,UNIT:02,DATA:49530012340201,"));
    EXPECT_FALSE(Check(mailReply, "CMD:E210,CNT:01,UNIT:02,RES:OFF,DATA:49530012340201,"));
    EXPECT_TRUE(Check("CMD:E210,CNT:01,UNIT:02,RES:OK,", "CMD:E210,CNT:01,UNIT:02,RES:OFF,DATA:4953001234,"));
    EXPECT_EQ(reply->count, 5);
}

// A mail that asked for a reply mail (sent RES "ON") is answered by LEN and DATA, or refused by
// RES "NG" alone, as is one that asked for none. A refusal gains the refused mail's kind (its
// first two letters in hexadecimal), a refused ISDU request the port, index and subindex too.
TEST_F(AnalyserCheck, AMailAskingAReplyMayBeRefusedByResNgAlone) {
    const struct {
        const char* name;
        const char* reply;
        const char* sent;
        bool passes;
        // Sets expected behind the reply's own, in this order. For the read, DATA 4953 02 0010 00
        // gives MAIL 4953, PORT 02, INDEX 0010 and SUBINDEX 00.
        std::vector<std::pair<std::string, std::string>> gained;
    } cases[] = {
        {"an ISDU read refused", "CMD:E210,CNT:01,UNIT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4953020010000000,DATA2:06,RES:ON,", true,
         {{"MAIL", "4953"}, {"INDEX", "0010"}, {"SUBINDEX", "00"}, {"PORT", "02"}}},
        {"an ISDU write refused", "CMD:E210,CNT:01,UNIT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0010,DATA:49538300400104000102030400000000,DATA2:06,RES:ON,", true,
         {{"MAIL", "4953"}, {"INDEX", "0040"}, {"SUBINDEX", "01"}, {"PORT", "83"}}},
        {"a port error log read refused", "CMD:E210,CNT:01,UNIT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:5045020000000000,DATA2:01,RES:ON,", true, {{"MAIL", "5045"}}},
        {"a device scan refused", "CMD:E210,CNT:01,UNIT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:535701FF00000000,RES:OFF,", true, {{"MAIL", "5357"}}},
        {"an ON count clear refused", "CMD:E210,CNT:01,UNIT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4F43000000000000,RES:OFF,", true, {{"MAIL", "4F43"}}},
        {"a refusal that names no unit", "CMD:E210,CNT:01,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4953020010000000,DATA2:06,RES:ON,", false, {}},
        {"a refusal with a reply mail", "CMD:E210,CNT:01,UNIT:01,LEN:0002,DATA:0A0B,RES:NG,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4953020010000000,DATA2:06,RES:ON,", false, {}},
        {"an OK without the reply mail", "CMD:E210,CNT:01,UNIT:01,RES:OK,",
         "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4953020010000000,DATA2:06,RES:ON,", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted on a fresh parse, since Check returns with the sets already added to its own
        // table.
        const int before = ReplyTable(c.reply).count;
        ASSERT_EQ(Check(c.reply, c.sent), c.passes);
        if (!c.passes) {
            EXPECT_EQ(Kind(), ComErrInfo::kWrongMembers);
            continue;
        }
        // Stops the test when the count is off, so the loop below does not read sets that were not
        // added.
        ASSERT_EQ(reply->count, before + static_cast<int>(c.gained.size()));
        for (size_t i = 0; i < c.gained.size(); ++i) {
            EXPECT_EQ(reply->sets[before + static_cast<int>(i)].szMember, c.gained[i].first);
            EXPECT_EQ(reply->sets[before + static_cast<int>(i)].szValue, c.gained[i].second);
        }
    }
}

}  // namespace
