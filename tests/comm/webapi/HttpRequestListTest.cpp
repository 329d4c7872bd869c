#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/webapi/HttpRequestList.h"
#include "comm/webapi/HttpRequestMaker.h"
#include "WebApiFixtures.h"

namespace {

HttpRequestRecord Record(const std::string& url, const std::string& text = "") {
    HttpRequestRecord record;
    record.url = url;
    record.text = text;
    return record;
}

std::vector<std::string> Urls(HttpRequestList& list) {
    std::vector<std::string> urls;
    while (list.GetCount() > 0) urls.push_back(list.PopFront().url);
    return urls;
}

TEST(HttpRequestListTest, PositionRule) {
    HttpRequestList list;
    list.Add(Record("x"), SendQueuePosition::BehindFront);
    EXPECT_EQ(Urls(list), std::vector<std::string>{"x"});
    list.Add(Record("A"), SendQueuePosition::Back);
    list.Add(Record("B"), SendQueuePosition::Back);
    list.Add(Record("new"), SendQueuePosition::BehindFront);
    list.Add(Record("first"), SendQueuePosition::Front);
    list.Add(Record("lost"), static_cast<SendQueuePosition>(3));
    EXPECT_EQ(Urls(list), (std::vector<std::string>{"first", "A", "new", "B"}));
}

TEST(HttpRequestListTest, SameUrlAndTextIsQueuedOnceAndNeverLaterThanAsked) {
    const struct {
        const char* name;
        SendQueuePosition position;
        std::vector<std::string> result;
    } cases[] = {
        {"back: the waiting copy stays", SendQueuePosition::Back, {"u", "w", "v", "u"}},
        {"front: the copy moves up", SendQueuePosition::Front, {"v", "u", "w", "u"}},
        {"behind the front: the copy moves up", SendQueuePosition::BehindFront, {"u", "v", "w", "u"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        HttpRequestList list;
        list.AddUnique(Record("u", "{a}"), SendQueuePosition::Back);
        list.AddUnique(Record("w"), SendQueuePosition::Back);
        list.AddUnique(Record("v"), SendQueuePosition::Back);
        testing::internal::CaptureStderr();
        list.AddUnique(Record("v"), t.position);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("同じコマンドがあった\r\n"), std::string::npos);
        list.AddUnique(Record("u", "{b}"), SendQueuePosition::Back);  // another body: another request
        EXPECT_EQ(Urls(list), t.result);
    }
}

// The pages write at the front and read back behind the front. Two Applies made before the first
// write left: both writes leave, in the order made, and the read-back after the last of them.
TEST(HttpRequestListTest, WritesToOneTargetLeaveInTheOrderMadeAndTheReadBackAfterThem) {
    const auto request = [](uint16_t code, const char* unit, const std::string& text) {
        HttpRequestRecord record = Record(std::string("config/") + unit + (text.empty() ? "" : " " + text), text);
        record.target = WriteTarget::Of(code, {{"Unit", unit}});
        return record;
    };
    HttpRequestList list;
    list.AddUnique(Record("procdata"), SendQueuePosition::Back);
    list.AddUnique(request(0x3110, "1", "{1313}"), SendQueuePosition::Front);
    list.AddUnique(request(0x3010, "1", ""), SendQueuePosition::BehindFront);
    list.AddUnique(request(0x3110, "1", "{2424}"), SendQueuePosition::Front);
    list.AddUnique(request(0x3010, "1", ""), SendQueuePosition::BehindFront);
    list.AddUnique(request(0x3010, "2", ""), SendQueuePosition::Front);
    EXPECT_EQ(Urls(list), (std::vector<std::string>{"config/2", "config/1 {1313}", "config/1 {2424}", "config/1",
                                                    "procdata"}));
    // A write sent again goes first and leaves an equal write the user made later in the list.
    list.AddUnique(request(0x3110, "1", "{1313}"), SendQueuePosition::Back);
    list.AddResend(request(0x3110, "1", "{1313}"));
    EXPECT_EQ(Urls(list), (std::vector<std::string>{"config/1 {1313}", "config/1 {1313}"}));
}

// The device window writes one ISDU index of one port, then reads it back: two writes of one
// index made before the first left both leave, in the order made, an equal value too, and the
// read after them; another index's requests keep their positions.
// An ISDU request mail to the unit: "IS", the port with the write flag, the index, subindex 0, a
// value to write.
HttpRequestRecord IsduMail(const std::string& mailText, const std::string& unit = "01") {
    HttpRequestRecord record = Record("direct " + unit + " " + mailText, mailText);
    record.target = WriteTarget::Of(0xE210, {{"Unit", unit}, {"DATA", mailText}});
    return record;
}

TEST(HttpRequestListTest, IsduWritesOfOneIndexLeaveInTheOrderMadeAndItsReadAfterThem) {
    const auto mail = [](const std::string& mailText) { return IsduMail(mailText); };
    HttpRequestList list;
    list.AddUnique(mail("49538000400011"), SendQueuePosition::Front);
    list.AddUnique(mail("495300004000"), SendQueuePosition::BehindFront);
    list.AddUnique(mail("49538000400022"), SendQueuePosition::Front);
    list.AddUnique(mail("49538000400011"), SendQueuePosition::Front);
    list.AddUnique(mail("495300004000"), SendQueuePosition::BehindFront);
    list.AddUnique(mail("495300004100"), SendQueuePosition::Front);
    list.AddUnique(mail("49538100400033"), SendQueuePosition::Front);
    EXPECT_EQ(Urls(list), (std::vector<std::string>{"direct 01 49538100400033", "direct 01 495300004100",
                                                    "direct 01 49538000400011", "direct 01 49538000400022",
                                                    "direct 01 49538000400011", "direct 01 495300004000"}));
}

// A closed window takes back the reads it queued. A read another asker (the program included)
// queued, one that serves two askers however they merged, a write, and a read queued again after
// it was sent stay; a read the window asked twice is still its own.
TEST(HttpRequestListTest, WithdrawReadsTakesOnlyTheNeverSentReadsOfThatAsker) {
    constexpr uint32_t kWindow = 7;
    constexpr uint32_t kOther = 9;
    HttpRequestList list;
    const auto mail = [](const char* text, uint32_t asker) {
        HttpRequestRecord record = IsduMail(text);
        record.asker = asker;
        return record;
    };
    const struct {
        const char* mail;
        uint32_t asker;
        SendQueuePosition position;
    } steps[] = {
        {"495300004000", kWindow, SendQueuePosition::Back},
        {"495300004001", kWindow, SendQueuePosition::Back},
        {"495300004100", RequestAsker::kProgram, SendQueuePosition::Back},
        {"495300004200", kOther, SendQueuePosition::Back},
        {"49538000400011", kWindow, SendQueuePosition::Back},
        {"495300004300", kWindow, SendQueuePosition::Back},
        {"495300004300", kOther, SendQueuePosition::Back},  // joins the window's waiting copy
        {"495300004400", kOther, SendQueuePosition::Back},
        {"495300004400", kWindow, SendQueuePosition::Front},  // the other's copy further back leaves
        {"495300004500", kWindow, SendQueuePosition::Back},
        {"495300004500", kWindow, SendQueuePosition::Back},
    };
    for (const auto& step : steps) list.AddUnique(mail(step.mail, step.asker), step.position);
    list.AddResend(mail("495300004600", kWindow));

    EXPECT_EQ(list.WithdrawReads(RequestAsker::kProgram), 0u);
    EXPECT_EQ(list.WithdrawReads(kWindow), 3u);
    EXPECT_EQ(Urls(list), (std::vector<std::string>{"direct 01 495300004600", "direct 01 495300004400",
                                                    "direct 01 495300004100", "direct 01 495300004200",
                                                    "direct 01 49538000400011", "direct 01 495300004300"}));
}

// "All unit cancel" releases both sides of each unit: a write at the front and a read-back behind
// the front per side. Writes of blocks that take several lines over USB leave in the order made,
// each read-back after its write; writes of one line keep their places at the front.
TEST(HttpRequestListTest, WritesOfSeveralLinesLeaveInTheOrderMade) {
    // A side's forced values and masks of that many bytes each; none for a read.
    const auto request = [](uint16_t code, const char* url, size_t bytes) {
        const std::string zeros(2 * bytes, '0');
        HttpRequestRecord record = Record(url, bytes == 0 ? "" : zeros + zeros);
        record.target = WriteTarget::Of(code, {{"Unit", "01"}, {"DATA", zeros}, {"DATA2", zeros}});
        return record;
    };
    const auto cancelAll = [&request](size_t bytes) {
        HttpRequestList list;
        list.AddUnique(Record("procdata"), SendQueuePosition::Back);
        list.AddUnique(request(0x5121, "control/in", bytes), SendQueuePosition::Front);
        list.AddUnique(request(0x5021, "monitor/in", 0), SendQueuePosition::BehindFront);
        list.AddUnique(request(0x5122, "control/out", bytes), SendQueuePosition::Front);
        list.AddUnique(request(0x5022, "monitor/out", 0), SendQueuePosition::BehindFront);
        return Urls(list);
    };
    EXPECT_EQ(cancelAll(256), (std::vector<std::string>{"control/in", "control/out", "monitor/out",
                                                        "monitor/in", "procdata"}));
    EXPECT_EQ(cancelAll(16), (std::vector<std::string>{"control/out", "monitor/out", "control/in",
                                                       "monitor/in", "procdata"}));
}

// A read that joins a waiting copy adds the hub's request to it; at the link's end the requests of
// the records never sent are named, one queued again after it went (a login's challenge, a reply
// that could not be read) not among them; a late reply dropped for a newer copy passes its requests
// on to that copy.
TEST(HttpRequestListTest, EveryRecordKeepsTheRequestsItServes) {
    const auto asked = [](const std::string& url, uint32_t request, bool sentBefore = false) {
        HttpRequestRecord record = Record(url);
        record.requests = ServedRequests(request);
        record.sentBefore = sentBefore;
        return record;
    };
    HttpRequestList list;
    list.AddUnique(asked("a", 1), SendQueuePosition::Back);
    list.AddUnique(asked("b", 2, true), SendQueuePosition::Back);
    list.AddUnique(asked("a", 3), SendQueuePosition::Back);
    EXPECT_TRUE(list.HoldsUnsent(3));
    EXPECT_FALSE(list.HoldsUnsent(2));
    EXPECT_EQ(list.UnsentRequests(), (std::vector<uint32_t>{1, 3}));

    list.PassRequestsOn(asked("b", 4));
    list.PopFront();
    const HttpRequestRecord b = list.PopFront();
    EXPECT_EQ(std::vector<uint32_t>(b.requests.begin(), b.requests.end()), (std::vector<uint32_t>{2, 4}));
}

TEST(HttpRequestListTest, EmptyListYieldsFreshRecords) {
    HttpRequestList list;
    for (const HttpRequestRecord& record : {list.PopFront(), list.TakeBack()}) {
        EXPECT_TRUE(record.url.empty());
        EXPECT_TRUE(record.text.empty());
        EXPECT_EQ(record.sendTick, 0u);
        EXPECT_EQ(record.timeoutMs, 1000u);
    }
}

TEST(HttpRequestListTest, TakeBackTakesTheNewest) {
    HttpRequestList list;
    list.Add(Record("old"), SendQueuePosition::Back);
    list.Add(Record("new"), SendQueuePosition::Back);
    EXPECT_EQ(list.TakeBack().url, "new");
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(HttpRequestListTest, FrontTimeoutAcrossTheTickWrapAndAtTheBoundary) {
    const struct {
        uint32_t sendTick, now;
        HttpRequestList::FrontState state;
    } cases[] = {
        {0xFFFFFFFFu - 295, 500, HttpRequestList::FrontState::InTime},  // 796 ms across the wrap
        {1000, 2000, HttpRequestList::FrontState::InTime},               // exactly the time-out
        {1000, 2001, HttpRequestList::FrontState::Expired},
    };
    for (const auto& c : cases) {
        HttpRequestList list;
        HttpRequestRecord record = Record("r");
        record.sendTick = c.sendTick;
        list.Add(record, SendQueuePosition::Back);
        EXPECT_EQ(list.CheckFrontTimeout(c.now), c.state) << c.now;
        EXPECT_EQ(list.GetCount(), c.state == HttpRequestList::FrontState::Expired ? 0 : 1);
    }
    HttpRequestList empty;
    EXPECT_EQ(empty.CheckFrontTimeout(0), HttpRequestList::FrontState::Empty);
}

class HttpRequestMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_maker.Wire(m_commands, m_queue);
        m_maker.SetAddress("192.0.2.1:80");
    }
    CommandTable m_commands = webapi_test::MakeCommandTable();
    HttpRequestList m_queue;
    HttpRequestMaker m_maker;
};

TEST_F(HttpRequestMakerTest, UrlBodyMethodAndTimeoutPerCommand) {
    const struct {
        uint16_t code;
        CmdParamMap params;
        std::string url, text, method;
        uint32_t timeoutMs;
    } cases[] = {
        {0x0004, {}, "http://192.0.2.1:80/api/v1/dipsw", "", "GET", 1000},
        {0x4000, {{"Req", "05"}, {"Pos", "0123"}}, "http://192.0.2.1:80/api/v1/log/0023/05", "", "GET", 1000},
        {0x3110, {{"Unit", "03"}, {"Pos", "0001"}, {"All", "0002"}, {"DATA", "ABCD"}},
         "http://192.0.2.1:80/api/v1/config/03", R"({"cmd":{"data":"ABCD","len":"0002","pos":"0000"}})", "POST", 1000},
        {0xE210, {{"Unit", "01"}, {"Len", "3"}, {"DATA", "49"}, {"RES", "ON"}, {"DATA2", ""}},
         "http://192.0.2.1:80/api/v1/direct",
         R"({"cmd":{"data":"49","data2":"","len":"0003","res":"ON","unit":"01"}})", "POST", 2000},
    };
    for (const auto& c : cases) {
        HttpRequestRecord record;
        ASSERT_TRUE(m_maker.MakeRequest(c.code, c.params, record)) << c.code;
        EXPECT_EQ(record.url, c.url);
        EXPECT_EQ(record.text, c.text);
        EXPECT_EQ(record.method, c.method);
        EXPECT_EQ(record.timeoutMs, c.timeoutMs);
    }
}

TEST_F(HttpRequestMakerTest, BodyValuesAreWrittenUnchangedAndPlaceholdersFilledOnce) {
    CommandInfo::ParamMap params{{"unit", "03"}, {"note", "a\"b"}};
    EXPECT_EQ(HttpUrlBuilder::MakeBody("config/[unit]", params), R"({"cmd":{"note":"a"b"}})");
    HttpUrlBuilder builder;
    builder.SetAddress("h:80");
    EXPECT_EQ(builder.MakeUrl("x/[a]/[a]/[b]", {{"a", "1"}}), "http://h:80/api/v1/x/1/[a]/[b]");
    EXPECT_EQ(builder.MakeUrlFromPath("/api/v1/dipsw"), "http://h:80/api/v1/dipsw");
}

TEST_F(HttpRequestMakerTest, UnknownCodeOrMissingMemberQueuesNothing) {
    EXPECT_FALSE(m_maker.Reserve(0x9130, {}, SendQueuePosition::Back));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_maker.Reserve(0x0010, {}, SendQueuePosition::Back));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("コマンド作れなかった"), std::string::npos);
    EXPECT_EQ(m_queue.GetCount(), 0);
}

TEST_F(HttpRequestMakerTest, RequeuePutsTheSentRequestFirstWithTheStationAddress) {
    ASSERT_TRUE(m_maker.Reserve(0x0004, {}, SendQueuePosition::Back));
    HttpRequestRecord sent;
    sent.url = "/api/v1/config/01";
    sent.text = "{}";
    sent.method = "POST";
    sent.timeoutMs = 2000;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_maker.Requeue(sent));
    testing::internal::GetCapturedStderr();
    const HttpRequestRecord front = m_queue.PopFront();
    EXPECT_EQ(front.url, "http://192.0.2.1:80/api/v1/config/01");
    EXPECT_EQ(front.text, "{}");
    EXPECT_EQ(front.method, "POST");
    EXPECT_EQ(front.timeoutMs, 2000u);
    EXPECT_EQ(front.sendTick, 0u);
}

}  // namespace
