/*
 * Checks each command's list of reply rules against one well-formed reply and one with a single
 * fault. The table pairs a command code with the expected number of rules and the two replies, and
 * the parameterized test runs every row through JsonReplyChecker. Commands answered with data and
 * commands answered with a bare status must also reject each other's kind of reply. A last test
 * ties the number of rows to the size of the command table.
 */
#include <gtest/gtest.h>

#include <string>

#include "WebApiFixtures.h"
#include "comm/webapi/JsonReplyChecker.h"

using namespace webapi_test;

namespace {

const std::string kStatusOk = R"({"status":{"code":200,"title":"200 OK"}})";
// The title must repeat the code as in "200 OK", so a bare "OK" is a fault.
const std::string kStatusBadTitle = R"({"status":{"code":200,"title":"OK"}})";
// Parentheses matter here: braces would build a string of two characters instead of 32 repeated
// ones. These strings must also stay above kReplies, whose initialization copies them.
const std::string kLogRecord(32, 'A');
const std::string kVrom(1024, 'C');

struct ReplyCase {
    uint16_t code;
    size_t entries;
    std::string good;  // as the station writes it
    std::string bad;   // one value out of form, or one member missing
};

// GoogleTest finds this function by argument type and uses it to name a failing row by its command
// code.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << std::hex << c.code;
}

class ReplyCheckListTest : public ::testing::TestWithParam<ReplyCase> {};

// The entry count includes the rule for the root object: 0x3010 has five, the root plus unit, len,
// pos and data. The faults are small on purpose: one digit missing, a non-hex letter, a list
// element of the wrong width, or a single value where a list is required.
const ReplyCase kReplies[] = {
    {0x0000, 3, kStatusOk, kStatusBadTitle},
    {0x0004, 2, R"({"cmd":{"data":0102030A}})", R"({"cmd":{"data":0102030}})"},
    {0x0010, 3, R"({"cmd":{"unit":"01","data":0A0B0C0D0E0F}})",
     R"({"cmd":{"unit":"1","data":0A0B0C0D0E0F}})"},
    {0x0100, 2, R"({"cmd":{"data":180301130509}})", R"({"cmd":{"data":18030113050}})"},
    {0x1000, 2, R"({"cmd":{"data":00}})", R"({"cmd":{"data":0G}})"},
    {0x1010, 3, R"({"cmd":{"unit":"01","data":0000}})", R"({"cmd":{"unit":"01","data":000}})"},
    {0x1020, 3, R"({"cmd":{"unit":"01","data":[0000,0001]}})", R"({"cmd":{"unit":"01","data":[0000,001]}})"},
    {0x1100, 3, kStatusOk, kStatusBadTitle},
    {0x2000, 2, R"({"cmd":{"data":[0700000000,2B18020200]}})", R"({"cmd":{"data":[07000000]}})"},
    {0x3000, 2, R"({"cmd":{"data":[0A0B0C0D,01020304]}})", R"({"cmd":{"data":[0A0B0C0D01]}})"},
    {0x3010, 5, R"({"cmd":{"unit":"01","len":0100,"pos":0000,"data":0102}})",
     R"({"cmd":{"unit":"01","len":100,"pos":0000,"data":0102}})"},
    {0x3110, 3, kStatusOk, kStatusBadTitle},
    {0x4000, 5, R"({"cmd":{"pos":0000,"req":20,"num":01,"data":[)" + kLogRecord + "]}}",
     R"({"cmd":{"pos":0000,"req":20,"data":[)" + kLogRecord + "]}}"},
    {0x4100, 3, kStatusOk, kStatusBadTitle},
    {0x5021, 3, R"({"cmd":{"data":0102,"data2":FFFF}})", R"({"cmd":{"data":0102,"data2":XY}})"},
    {0x5022, 3, R"({"cmd":{"data":0102,"data2":FFFF}})", R"({"cmd":{"data":0102}})"},
    {0x5121, 3, kStatusOk, kStatusBadTitle},
    {0x5122, 3, kStatusOk, R"({"status":{"code":20,"title":"200 OK"}})"},
    {0x5201, 2, R"({"cmd":{"data":[01,03]}})", R"({"cmd":{"data":"01"}})"},
    {0x5202, 2, R"({"cmd":{"data":[01]}})", R"({"cmd":{"data":{"a":"01"}}})"},
    {0x6000, 3, R"({"cmd":{"data":0102,"data2":0304}})", R"({"cmd":{"data":0102}})"},
    {0x6010, 2, R"({"cmd":{"data":0102}})", R"({"cmd":{"data":0G}})"},
    {0x7010, 2, R"({"cmd":{"data":)" + kVrom + "}}", R"({"cmd":{"data":xyz}})"},
    {0xE210, 2, R"({"cmd":{"unit":"03","data":"4953"}})", R"({"cmd":{"unit":"003","data":"4953"}})"},
};

bool PassesAll(const std::vector<SetTypeInfo>& list, const std::string& reply) {
    bool passed = true;
    // The check stands before the && so that it runs for each entry even after a failure; the
    // other way round the first failure would skip the rest.
    for (const SetTypeInfo& entry : list) passed = JsonReplyChecker::CheckEntry(reply, entry) && passed;
    return passed;
}

}  // namespace

TEST_P(ReplyCheckListTest, StationReplyPassesAndAMisformedOneFails) {
    const ReplyCase& c = GetParam();
    const CommandTable table = MakeCommandTable();
    const std::vector<SetTypeInfo> list = table.at(c.code)->GetReplyCheckList();
    // Catches a rule that was added or lost without the sample replies noticing.
    EXPECT_EQ(list.size(), c.entries);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(PassesAll(list, c.good));
    EXPECT_FALSE(PassesAll(list, c.bad));
    // A data command's list rejects a status reply and a status command's list a data reply.
    EXPECT_FALSE(PassesAll(list, c.good == kStatusOk ? R"({"cmd":{"unit":"01"}})" : kStatusOk));
    ::testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(AllCommands, ReplyCheckListTest, ::testing::ValuesIn(kReplies));

// A command added to the table fails here until it gets its own row above.
TEST(ReplyCheckListTest, CoversEveryCommand) {
    EXPECT_EQ(std::size(kReplies), MakeCommandTable().size());
}
