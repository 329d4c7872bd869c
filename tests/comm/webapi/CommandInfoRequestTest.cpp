#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WebApiFixtures.h"
#include "platform/Clock.h"

using namespace webapi_test;

namespace {

struct RequestCase {
    uint16_t code;
    CmdParamMap cmdParams;
    const char* method;
    const char* path;
    const char* body;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << std::hex << c.code;
}

class RequestTableTest : public ::testing::TestWithParam<RequestCase> {
protected:
    void SetUp() override {
        platform::LocalTime time;
        time.year = 2024;
        time.month = 3;
        time.day = 1;
        time.hour = 13;
        time.minute = 5;
        time.second = 9;
        platform::Clock::SetFakeLocalTime(time);
    }
    void TearDown() override { platform::Clock::UseSystemClock(); }
};

const RequestCase kRequests[] = {
    {0x0000, {}, "POST", "keepalive", R"({"cmd":{"data":"227A0D0509"}})"},
    {0x0004, {}, "GET", "dipsw", ""},
    {0x0010, {{"Unit", "3"}}, "GET", "version/03", ""},
    {0x0100, {{"DATA", "180301130509"}}, "POST", "datetime", R"({"cmd":{"data":"180301130509"}})"},
    {0x1000, {}, "GET", "diag", ""},
    {0x1010, {{"Unit", "01"}}, "GET", "diag/01", ""},
    {0x1020, {{"Unit", "01"}}, "GET", "diag/01/ch", ""},
    {0x1100, {}, "GET", "latchreset", ""},
    {0x2000, {}, "GET", "order", ""},
    {0x3000, {}, "GET", "memsum", ""},
    {0x3010, {{"Unit", "02"}}, "GET", "config/02", ""},
    {0x3110,
     {{"Unit", "01"}, {"Pos", "0001"}, {"All", "0010"}, {"DATA", "00112233445566778899AABBCCDDEEFF"}},
     "POST",
     "config/01",
     R"({"cmd":{"data":"00112233445566778899AABBCCDDEEFF","len":"0010","pos":"0000"}})"},
    {0x4000, {{"Req", "05"}, {"Pos", "0123"}}, "GET", "log/0023/05", ""},
    {0x4100, {}, "GET", "log/clear", ""},
    {0x5021, {{"Unit", "04"}}, "GET", "force/monitor/in/04", ""},
    {0x5022, {{"Unit", "04"}}, "GET", "force/monitor/out/04", ""},
    {0x5121,
     {{"Unit", "02"}, {"RES", "OFF"}, {"DATA", "0100"}, {"DATA2", "FF00"}},
     "POST",
     "force/control/in/02",
     R"({"cmd":{"data":"0100","data2":"FF00","res":"OFF"}})"},
    {0x5122,
     {{"Unit", "0A"}, {"RES", "ON"}, {"DATA", "01"}, {"DATA2", "FF"}},
     "POST",
     "force/control/out/0A",
     R"({"cmd":{"data":"01","data2":"FF","res":"ON"}})"},
    {0x5201, {}, "GET", "force/enabled/in", ""},
    {0x5202, {}, "GET", "force/enabled/out", ""},
    {0x6000, {}, "GET", "procdata", ""},
    {0x6010, {{"Unit", "3"}}, "GET", "procdata/03", ""},
    {0x7010, {}, "GET", "vrom", ""},
    {0xE210,
     {{"Unit", "1"}, {"Len", "C"}, {"DATA", "495301002001"}, {"RES", "ON"}, {"DATA2", ""}},
     "POST",
     "direct",
     R"({"cmd":{"data":"495301002001","data2":"","len":"000C","res":"ON","unit":"01"}})"},
};

}  // namespace

TEST_P(RequestTableTest, MethodPathAndBodyFollowFromTheParameterMap) {
    const RequestCase& c = GetParam();
    const CommandTable table = MakeCommandTable();
    CommandInfo& info = *table.at(c.code);
    ASSERT_TRUE(info.MakeParam(c.cmdParams));
    const WebRequest request = RequestOf(info);
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.body, c.body);
}

INSTANTIATE_TEST_SUITE_P(AllCommands, RequestTableTest, ::testing::ValuesIn(kRequests));

TEST(CommandTableTest, HoldsTheTwentyFourCodesWithTheirOwnCode) {
    const CommandTable table = MakeCommandTable();
    EXPECT_EQ(table.size(), 24u);
    EXPECT_EQ(std::size(kRequests), table.size());
    for (const auto& [code, info] : table) EXPECT_EQ(info->GetCode(), code);
}

TEST(CommandTableTest, OnlyTheMailWaitsTwoSeconds) {
    const CommandTable table = MakeCommandTable();
    for (const auto& [code, info] : table)
        EXPECT_EQ(info->GetTimeout(), code == 0xE210 ? 2000 : 1000) << code;
}

TEST(CommandTableTest, ReadCommandsHandTheirRepliesToTheHub) {
    const CommandTable table = MakeCommandTable();
    const Table noBody;
    for (const auto& [code, info] : table) {
        const bool isRead = code != 0x0000 && code != 0x0100 && code != 0x1100 && code != 0x3110 &&
                            code != 0x4100 && code != 0x5121 && code != 0x5122 && code != 0xE210;
        EXPECT_EQ(info->HasDataForDataMgr(noBody.sets, noBody.count), isRead) << std::hex << code;
    }
}

TEST(CommandTableTest, MailReplyGoesToTheHubUnlessItsRequestSaidResOff) {
    const CommandTable table = MakeCommandTable();
    const CommandInfo& mail = *table.at(0xE210);
    const Table on({{"cmd", "object"}, {"data", "x"}, {"res", "ON"}, {"res", "OFF"}});
    const Table off({{"cmd", "object"}, {"res", "OFF"}, {"res", "ON"}});
    const Table none({{"cmd", "object"}, {"data", "x"}});
    EXPECT_TRUE(mail.HasDataForDataMgr(on.sets, on.count));
    EXPECT_FALSE(mail.HasDataForDataMgr(off.sets, off.count));
    EXPECT_FALSE(mail.HasDataForDataMgr(none.sets, none.count));
}

TEST(CommandTableTest, EveryTemplateAndPatternFitsItsField) {
    const CommandTable table = MakeCommandTable();
    CommandInfo::ParamMap params;
    EXPECT_EQ(table.at(0x5022)->GetTemplateAndParams(params), "force/monitor/out/[unit]");
    for (const auto& [code, info] : table) {
        EXPECT_FALSE(info->GetTemplateAndParams(params).empty()) << std::hex << code;
        EXPECT_LE(info->GetTemplateAndParams(params).size(), CommandInfo::kMaxResourceLength);
    }
}
