/*
 * Checks how a flattened web API reply is turned into the member table that serial replies
 * produce. ConvertReply takes the reply records plus the request's path and body, because some
 * members the hub expects are found only in the request. Log reads fill in a position from the
 * path, and mail answers take index and subindex from the body. The last test runs the same data
 * through the serial parser and through the JSON path and compares the results.
 */
#include <gtest/gtest.h>

#include <string>

#include "WebApiFixtures.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/webapi/JsonReplyChecker.h"

using namespace webapi_test;

namespace {

// Runs a conversion that must succeed; refusals are tested by calling ConvertReply directly. The
// tables are named locals because the call works on their arrays. The count starts at -1, so a
// count that was never set cannot pass for an empty result.
std::vector<Record> Convert(CommandInfo& info, const std::vector<Record>& reply, std::string_view path = "",
                            const std::vector<Record>& body = {}) {
    const Table replyTable(reply);
    const Table bodyTable(body);
    MemValSet out[CCmdCheck::kMaxSets];
    int outCount = -1;
    EXPECT_TRUE(info.ConvertReply(out, outCount, path, bodyTable.sets, bodyTable.count, replyTable.sets,
                                  replyTable.count));
    return RecordsOf(out, outCount);
}

}  // namespace

// The root record's value "object" is replaced by the command code in four hex digits, so 0x0010
// becomes "0010".
TEST(ConvertReplyTest, NamesAreUpperCasedAndTheRootBecomesCmdWithTheCode) {
    const CommandTable table = MakeCommandTable();
    EXPECT_EQ(Convert(*table.at(0x0010), {{"cmd", "object"}, {"data", "0A0B0C0D0E0F"}, {"unit", "01"}}),
              (std::vector<Record>{{"CMD", "0010"}, {"DATA", "0A0B0C0D0E0F"}, {"UNIT", "01"}}));
    EXPECT_EQ(Convert(*table.at(0x6000), {{"cmd", "object"}, {"data", "0102"}, {"data2", "0304"}}),
              (std::vector<Record>{{"CMD", "6000"}, {"DATA", "0102"}, {"DATA2", "0304"}}));
}

TEST(ConvertReplyTest, StatusReplyOfAnyCommandStartsWithThatCommandsCode) {
    const CommandTable table = MakeCommandTable();
    for (const auto& [code, info] : table) {
        char codeText[8];
        std::snprintf(codeText, sizeof codeText, "%04X", code);
        // The log path goes to every command here. With code 200 even the log command adds
        // nothing, and the mail command adds nothing without request data.
        const std::vector<Record> converted = Convert(
            *info, {{"status", "object"}, {"code", "200"}, {"title", "200 OK"}}, "/api/v1/log/0000/20");
        EXPECT_EQ(converted, (std::vector<Record>{{"CMD", codeText}, {"CODE", "200"}, {"TITLE", "200 OK"}}))
            << std::hex << code;
    }
}

// The name alone decides, in any letter case and at any place; the values "x" and "y" are dropped
// in favour of the code.
TEST(ConvertReplyTest, NestedCmdOrStatusAlsoBecomesCmd) {
    const CommandTable table = MakeCommandTable();
    EXPECT_EQ(
        Convert(*table.at(0xE210), {{"cmd", "object"}, {"status", "object"}, {"cmd", "x"}, {"Cmd", "y"}}),
        (std::vector<Record>{{"CMD", "E210"}, {"CMD", "E210"}, {"CMD", "E210"}, {"CMD", "E210"}}));
}

// A failed log read must still look like a page to the hub, so POS is copied from the path segment
// after "log" and NUM is "00", meaning no records.
TEST(ConvertReplyTest, LogReadAnsweredWithStatus400Or500BecomesAnEmptyPage) {
    const CommandTable table = MakeCommandTable();
    CommandInfo& log = *table.at(0x4000);
    for (const char* code : {"400", "500"}) {
        EXPECT_EQ(Convert(log, {{"status", "object"}, {"code", code}, {"title", "x"}}, "/api/v1/log/0023/05"),
                  (std::vector<Record>{
                      {"CMD", "4000"}, {"CODE", code}, {"TITLE", "x"}, {"POS", "0023"}, {"NUM", "00"}}));
    }
    // Three records are CMD, CODE and TITLE, so no POS or NUM was appended.
    EXPECT_EQ(
        Convert(log, {{"status", "object"}, {"code", "200"}, {"title", "200 OK"}}, "/api/v1/log/0023/05")
            .size(),
        3u);
    // Only the first "code" counts.
    EXPECT_EQ(
        Convert(log, {{"status", "object"}, {"code", "200"}, {"code", "500"}}, "/api/v1/log/0023/05").size(),
        3u);
    // A path without the last segment still works, and its position "00" is copied without padding
    // to four digits. The records are CMD, CODE, POS and NUM, which puts POS at index 2.
    EXPECT_EQ(Convert(log, {{"status", "object"}, {"code", "500"}}, "/api/v1/log/00").back(),
              (Record{"NUM", "00"}));
    EXPECT_EQ(Convert(log, {{"status", "object"}, {"code", "500"}}, "/api/v1/log/00")[2],
              (Record{"POS", "00"}));
}

// The index is the four characters from offset 6 of the request's "data" and the subindex the two
// after it: in 495301004012AB these are 0040 and 12. The other request members do not reach the
// result.
TEST(ConvertReplyTest, MailAnswerLearnsIndexAndSubindexFromTheRequestData) {
    const CommandTable table = MakeCommandTable();
    CommandInfo& mail = *table.at(0xE210);
    const std::vector<Record> body = {{"cmd", "object"}, {"data", "495301004012AB"},
                                      {"data2", ""},     {"len", "0007"},
                                      {"res", "ON"},     {"unit", "03"}};
    EXPECT_EQ(Convert(mail, {{"cmd", "object"}, {"data", "4953"}, {"unit", "03"}}, "/api/v1/direct", body),
              (std::vector<Record>{
                  {"CMD", "E210"}, {"DATA", "4953"}, {"UNIT", "03"}, {"INDEX", "0040"}, {"SUBINDEX", "12"}}));
    // A short mail text gives what characters there are.
    EXPECT_EQ(Convert(mail, {{"cmd", "object"}}, "/api/v1/direct", {{"data", "4953010040"}}),
              (std::vector<Record>{{"CMD", "E210"}, {"INDEX", "0040"}, {"SUBINDEX", ""}}));
}

// The reply already fills the table. The log command needs two more places for POS and NUM and
// must refuse rather than write past the end, while command 0x1000 adds nothing and fits exactly.
TEST(ConvertReplyTest, RecordsThatDoNotFitTheTableAreRefused) {
    const CommandTable table = MakeCommandTable();
    std::vector<Record> full = {{"status", "object"}, {"code", "500"}};
    while (full.size() < CCmdCheck::kMaxSets) full.push_back({"x", "1"});
    const Table reply(full);
    MemValSet out[CCmdCheck::kMaxSets];
    int outCount = -1;
    EXPECT_FALSE(table.at(0x4000)->ConvertReply(out, outCount, "/api/v1/log/0000/20", nullptr, 0, reply.sets,
                                                reply.count));
    EXPECT_TRUE(
        table.at(0x1000)->ConvertReply(out, outCount, "/api/v1/diag", nullptr, 0, reply.sets, reply.count));
    EXPECT_EQ(outCount, CCmdCheck::kMaxSets);
}

// The same data over the serial line and over the web API reach the hub as the same sets:
// the line's CNT and SUM are the only members the web table lacks.
TEST(ConvertReplyTest, SameDataGivesTheSameTableAsTheSerialLine) {
    // Several JSON values are unquoted and would not be valid JSON numbers, such as 0A0B0C0D0E0F
    // or 0004. Flatten must keep them as text, leading zeros included, or they would differ from
    // the serial values.
    const struct {
        uint16_t code;
        const char* json;
        const char* line;
    } cases[] = {
        {0x0010, R"({"cmd":{"unit":"01","data":0A0B0C0D0E0F}})",
         "CMD:0010,CNT:01,UNIT:01,DATA:0A0B0C0D0E0F,"},
        {0x3010, R"({"cmd":{"unit":"02","len":0004,"pos":0000,"data":"01020304"}})",
         "CMD:3010,CNT:02,UNIT:02,LEN:0004,POS:0000,DATA:01020304,"},
        {0x6000, R"({"cmd":{"data":"0102","data2":"0304"}})", "CMD:6000,CNT:03,DATA:0102,DATA2:0304,"},
    };
    const CommandTable table = MakeCommandTable();
    for (const auto& c : cases) {
        std::string line = c.line;
        // The checksum is the low byte of the sum of all characters before "SUM", the last comma
        // included. For the 0x6000 line they add up to 2154, and 2154 % 256 is 106, so the tail is
        // SUM:6A.
        unsigned sum = 0;
        for (const unsigned char ch : line) sum += ch;
        char tail[8];
        std::snprintf(tail, sizeof tail, "SUM:%02X", sum % 256);
        line += tail;
        MemValSet serial[CCmdCheck::kMaxSets];
        int serialCount = 0;
        ASSERT_TRUE(CCmdCheck::CheckCommon(line.c_str(), serial, serialCount)) << line;
        std::vector<Record> serialRecords;
        for (const Record& record : RecordsOf(serial, serialCount)) {
            if (record.member != "CNT" && record.member != "SUM") serialRecords.push_back(record);
        }

        MemValSet flat[CCmdCheck::kMaxSets];
        int flatCount = 0;
        ASSERT_TRUE(JsonReplyChecker::Flatten(c.json, flat, flatCount));
        std::vector<Record> web = Convert(*table.at(c.code), RecordsOf(flat, flatCount));

        auto byName = [](const Record& a, const Record& b) { return a.member < b.member; };
        // CMD must come first in both tables, and this has to be checked before sorting loses the
        // order. The other members may come in a different order, so they are compared sorted by
        // name.
        EXPECT_EQ(web.front(), serialRecords.front());
        std::sort(serialRecords.begin(), serialRecords.end(), byName);
        std::sort(web.begin(), web.end(), byName);
        EXPECT_EQ(web, serialRecords) << c.json;
    }
}
