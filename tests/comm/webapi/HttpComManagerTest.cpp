#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/RecordingHub.h"
#include "comm/webapi/HttpComManager.h"
#include "platform/Clock.h"
#include "platform/Md5.h"

namespace {

using ::testing::NiceMock;

// A scripted station: each Perform records the request and returns the next scripted reply; a
// hook runs while the request is "on the wire".
class ScriptedTransport : public platform::HttpTransport {
public:
    platform::HttpResponse Perform(const platform::HttpRequest& request) override {
        requests.push_back(request);
        if (onWire) onWire();
        if (replies.empty()) return {};
        platform::HttpResponse reply = replies.front();
        replies.pop_front();
        return reply;
    }
    void Abort() override { ++aborts; }

    // The next exchange fails for this reason.
    void Fail(platform::HttpFailure failure) {
        platform::HttpResponse reply;
        reply.failure = failure;
        reply.error = "scripted failure";
        replies.push_back(reply);
    }

    void Reply(long status, const std::string& body, const std::string& extraHeaders = "") {
        platform::HttpResponse reply;
        reply.completed = true;
        reply.status = status;
        reply.headers = "HTTP/1.1 " + std::to_string(status) + " X\r\n" + extraHeaders + "\r\n";
        reply.body = body;
        replies.push_back(reply);
    }

    std::vector<platform::HttpRequest> requests;
    std::deque<platform::HttpResponse> replies;
    std::function<void()> onWire;
    int aborts = 0;
};

const char* const kDigestChallenge = "WWW-Authenticate: Digest realm=\"ks\", nonce=\"abc\", qop=\"auth\", opaque=\"op\"\r\n";
const char* const kBasicChallenge = "WWW-Authenticate: Basic realm=\"ks\"\r\n";
const char* const kOrderReply = R"({"cmd":{"data":[0007000000,012B080100]}})";
const char* const kStatus400 = R"({"status":{"code":400,"title":"400 Bad Request"}})";

class HttpComManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::SetFakeTick(5000);
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_comErr.Reset();
        m_manager.SetDataIF(&m_hub);
        m_manager.SetAddress("127.0.0.1:80");
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        m_trace += testing::internal::GetCapturedStderr();
        platform::Clock::UseSystemClock();
    }
    std::string Trace() {
        m_trace += testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return m_trace;
    }
    // Reserves a command and takes it once through send, read and analysis.
    void RoundTrip(uint16_t code, const CmdParamMap& params = {}) {
        ASSERT_TRUE(m_manager.ReserveSend(code, params, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.SendNext());
        ASSERT_TRUE(m_manager.Receive());
        m_manager.AnalyzeReceived();
    }

    ScriptedTransport m_transport;
    NiceMock<RecordingHub> m_hub;
    HttpComManager m_manager{m_transport, [] { return std::string("0a4f113b"); }};
    std::string m_trace;
};

// With every exchange complete, Receive sleeps until a request is queued instead of spinning.
TEST_F(HttpComManagerTest, IdleReceiveSleepsUntilARequestIsQueued) {
    // Long enough that only the wake ends the sleep before the bound against hanging.
    m_manager.SetIdleWait(60000);
    auto receiving = std::async(std::launch::async, [&] { return m_manager.Receive(); });
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_EQ(receiving.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(receiving.get());
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 1u);
}

// The UI's 100 ms tick analyses whether or not a reply came; with nothing received the idle
// wait goes on.
TEST_F(HttpComManagerTest, AnIdleAnalysisLeavesTheIdleWaitAsleep) {
    constexpr int kWaitMs = 200;
    m_manager.SetIdleWait(kWaitMs);
    EXPECT_FALSE(m_manager.AnalyzeReceived());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_manager.Receive());
    // A lower bound only: a wait woken for nothing returns at once.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kWaitMs));
}

TEST_F(HttpComManagerTest, CommandErrorReportIsAcceptedWithoutRequest) {
    EXPECT_TRUE(m_manager.ReserveSend(0x0200, {{"DATA", "04"}}, SendQueuePosition::Front));
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 0);
    EXPECT_FALSE(m_manager.ReserveSend(0x9130, {}, SendQueuePosition::Back));  // no web-API form
}

TEST_F(HttpComManagerTest, OnlyQueuedRequestsAreExpectedAndEachReplyAnswersOne) {
    CommCounter& counter = CommCounter::GetInstance();
    counter.Reset(1);
    EXPECT_TRUE(m_manager.ReserveSend(0x0200, {{"DATA", "04"}}, SendQueuePosition::Front));
    EXPECT_FALSE(m_manager.ReserveSend(0x9130, {}, SendQueuePosition::Back));
    EXPECT_EQ(counter.GetExpected(), 0);
    m_transport.Reply(200, kOrderReply);
    RoundTrip(0x2000);
    EXPECT_EQ(counter.GetExpected(), 1);
    EXPECT_EQ(counter.GetAnswered(), 1);
    counter.Reset(0);
}

TEST_F(HttpComManagerTest, ReplyReachesTheHubAsTheTableOfAReplyLine) {
    m_transport.Reply(200, kOrderReply);
    RoundTrip(0x2000);
    ASSERT_EQ(m_transport.requests.size(), 1u);
    EXPECT_EQ(m_transport.requests[0].method, "GET");
    EXPECT_EQ(m_transport.requests[0].url, "http://127.0.0.1:80/api/v1/order");
    EXPECT_EQ(m_transport.requests[0].headers, "");
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "2000"}, {"DATA", "0007000000;012B080100"}}));
    EXPECT_EQ(m_manager.SentList().GetCount(), 0);
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

TEST_F(HttpComManagerTest, PostCarriesItsBodyAndContentType) {
    m_transport.Reply(200, R"({"status":{"code":200,"title":"200 OK"}})");
    RoundTrip(0x3110, {{"Unit", "01"}, {"Pos", "0001"}, {"All", "0002"}, {"DATA", "ABCD"}});
    ASSERT_EQ(m_transport.requests.size(), 1u);
    EXPECT_EQ(m_transport.requests[0].method, "POST");
    EXPECT_EQ(m_transport.requests[0].body, R"({"cmd":{"data":"ABCD","len":"0002","pos":"0000"}})");
    EXPECT_EQ(m_transport.requests[0].headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8; \r\n");
    // Filed under 3110 (status list), not 3010 whose members it lacks; a write hands over only
    // that it was taken, as the reply line of the serial link says.
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "3110"}, {"UNIT", "01"}, {"RES", "OK"}}));
    EXPECT_EQ(m_manager.FailedList().GetCount(), 0);
    EXPECT_NE(Trace().find("3110 : "), std::string::npos);
    EXPECT_NE(Trace().find("データ管理に渡すようなデータでは無かった\r\n"), std::string::npos);
}

// The clock, error log and latch writes are answered once each, taken or failed, so that the hub
// holds them unconfirmed exactly until then; they name no unit, and a failure carries its status.
TEST_F(HttpComManagerTest, TheStationsOwnWritesHandOverTheirAnswerOnce) {
    const struct {
        const char* name;
        uint16_t code;
        CmdParamMap params;
        int status;
        const char* body;
        MemberValues handedOver;
    } cases[] = {
        {"the clock set", 0x0100, {{"DATA", "123401020304"}}, 200, R"({"cmd":{"data":"123401020304"}})",
         {{"CMD", "0100"}, {"RES", "OK"}}},
        {"the error log cleared", 0x4100, {}, 200, "", {{"CMD", "4100"}, {"RES", "OK"}}},
        {"the clock refused", 0x0100, {{"DATA", "123401020304"}}, 400, kStatus400,
         {{"CMD", "0100"}, {"RES", "NG"}, {"HTTP", "400"}}},
        {"the error log failing", 0x4100, {}, 500, "", {{"CMD", "4100"}, {"RES", "NG"}, {"HTTP", "500"}}},
        {"the error log failing with a body that is no status", 0x4100, {}, 503, "<html>busy</html>",
         {{"CMD", "4100"}, {"RES", "NG"}, {"HTTP", "503"}}},
        {"the latches reset", 0x1100, {}, 200, "", {{"CMD", "1100"}, {"RES", "OK"}}},
        {"the latch reset refused", 0x1100, {}, 403, kStatus400, {{"CMD", "1100"}, {"RES", "NG"}, {"HTTP", "403"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = static_cast<std::ptrdiff_t>(m_hub.Tables().size());
        m_transport.Reply(c.status, c.body);
        RoundTrip(c.code, c.params);
        EXPECT_EQ(std::vector<MemberValues>(m_hub.Tables().begin() + before, m_hub.Tables().end()),
                  (std::vector<MemberValues>{c.handedOver}));
    }
}

TEST_F(HttpComManagerTest, EmptyBodyIsAnalysedWithNothingHandedOver) {
    m_transport.Reply(200, "");
    RoundTrip(0x2000);
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_EQ(m_manager.FailedList().GetCount(), 0);
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

TEST_F(HttpComManagerTest, StatusInPlaceOfDataIsTheStationsErrorAndOverwritesNothing) {
    m_transport.Reply(400, kStatus400);
    RoundTrip(0x7010);
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0x7010);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kResultNg);
    EXPECT_EQ(m_manager.FailedList().GetCount(), 0);
}

TEST_F(HttpComManagerTest, LogReadAnsweredWithStatusIsAnEmptyPage) {
    m_transport.Reply(400, kStatus400);
    RoundTrip(0x4000, {{"Req", "05"}, {"Pos", "0003"}});
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "4000"}, {"CODE", "400"}, {"TITLE", "400 Bad Request"},
                                               {"POS", "0003"}, {"NUM", "00"}}));
}

TEST_F(HttpComManagerTest, MalformedOrWrongReplyFailsAndKeepsTheLinkBusyUntilClose) {
    const char* const bodies[] = {R"({"cmd":{"data":[0007000)", "<html>502</html>", R"({"cmd":{"data":[07]}})"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        m_transport.Reply(200, body);
        RoundTrip(0x2000);
    }
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_EQ(m_manager.FailedList().GetCount(), 3);
    EXPECT_EQ(m_manager.CheckTimeout(), 4);
    EXPECT_EQ(m_manager.CheckTimeout(), 4);
    m_manager.Close();
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

TEST_F(HttpComManagerTest, ChallengeStopsPollingAndPutsTheRequestFirstAgain) {
    for (const char* challenge : {kDigestChallenge, kBasicChallenge}) {
        SCOPED_TRACE(challenge);
        m_manager.Close();
        m_manager.SetAddress("127.0.0.1:80");
        m_transport.requests.clear();
        m_transport.Reply(401, "", challenge);
        ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.SendNext());
        EXPECT_FALSE(m_manager.Receive());
        EXPECT_EQ(m_manager.SentList().GetCount(), 0);
        EXPECT_EQ(m_manager.SendQueue().GetCount(), 2);

        m_manager.SetUserAndPassword("admin", "s3cret");
        m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
        ASSERT_TRUE(m_manager.SendNext());
        ASSERT_EQ(m_transport.requests.size(), 2u);
        EXPECT_EQ(m_transport.requests[1].url, "http://127.0.0.1:80/api/v1/dipsw");
        const std::string& headers = m_transport.requests[1].headers;
        if (challenge == kBasicChallenge) {
            EXPECT_EQ(headers, "Authorization: Basic YWRtaW46czNjcmV0");
        } else {
            EXPECT_NE(headers.find("Authorization: Digest username=\"admin\", realm=\"ks\", nonce=\"abc\", "
                                   "uri=\"/api/v1/dipsw\", qop=auth, opaque=\"op\", nc=00000001, response=\""),
                      std::string::npos)
                << headers;
        }
        EXPECT_TRUE(m_manager.Receive());
    }
}

TEST_F(HttpComManagerTest, WrongPasswordDrawsOneChallengePerSendAndNeverRepeatsTheRequest) {
    m_manager.SetUserAndPassword("admin", "wrong");
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    for (int round = 1; round <= 3; ++round) {
        m_transport.Reply(401, "", kDigestChallenge);
        ASSERT_TRUE(m_manager.SendNext());
        EXPECT_FALSE(m_manager.Receive());
        EXPECT_EQ(m_transport.requests.size(), static_cast<size_t>(round));
        EXPECT_EQ(m_manager.SendQueue().GetCount(), 1);  // the one request, never a copy more
    }
}

TEST_F(HttpComManagerTest, NoPasswordAuthorizationOrHa1InTraceOrDebugFile) {
    const auto path = std::filesystem::temp_directory_path() / ("ksv_http_trace_" + std::to_string(::getpid()) + ".dbg");
    ASSERT_TRUE(DebugFile::GetInstance().Create(path.string()));
    const std::string password = "Circle Of Life";
    for (const char* challenge : {kBasicChallenge, kDigestChallenge}) {
        m_manager.Close();
        m_manager.SetAddress("127.0.0.1:80");
        m_transport.Reply(401, "", challenge);
        ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.SendNext());
        EXPECT_FALSE(m_manager.Receive());
        m_manager.SetUserAndPassword("Mufasa", password);
        m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
        ASSERT_TRUE(m_manager.SendNext());
        ASSERT_TRUE(m_manager.Receive());
        m_manager.AnalyzeReceived();
    }
    const int handle = DebugFile::GetInstance().GetHandle();
    DebugFile::GetInstance().SetHandle(DebugFile::kNoFile);
    ::close(handle);
    std::ifstream file(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    const std::string trace = Trace();
    ASSERT_NE(trace.find("Send-------------"), std::string::npos);
    ASSERT_FALSE(written.empty());

    std::vector<std::string> secrets{password, "Authorization", platform::Md5Hex("Mufasa:ks:" + password)};
    for (const auto& request : m_transport.requests) {
        const size_t at = request.headers.find("Authorization: ");
        if (at == std::string::npos) continue;
        const std::string value = request.headers.substr(at + 15, request.headers.find("\r\n", at) - at - 15);
        secrets.push_back(value);
        const size_t response = value.find("response=\"");
        if (response != std::string::npos) secrets.push_back(value.substr(response + 10, 32));
        if (value.starts_with("Basic ")) secrets.push_back(value.substr(6));
    }
    ASSERT_GE(secrets.size(), 6u);
    for (const std::string& secret : secrets) {
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }
}

// A reply that comes after its time-out still carries the newest data there are, unless the same
// request has gone out again since it; then only the newer reply is taken. Nothing is resent.
TEST_F(HttpComManagerTest, LateReplyIsTakenUnlessTheSameRequestWentOutAgainSinceIt) {
    const std::string early = R"({"cmd":{"data":[0007000000,012B080100]}})";
    const std::string newer = R"({"cmd":{"data":[0007000000,012C080100]}})";
    const struct {
        const char* name;
        uint16_t secondCode;  // sent and read after the late reply, before the analysis; 0: none
        std::vector<std::string> orderData;
    } cases[] = {
        {"alone", 0, {"0007000000;012B080100"}},
        {"another command after it", 0x0004, {"0007000000;012B080100"}},
        {"the same request after it", 0x2000, {"0007000000;012C080100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.Close();
        const size_t tablesBefore = m_hub.Tables().size();
        m_transport.requests.clear();
        m_transport.onWire = [] { platform::Clock::AdvanceFakeTick(HttpRequestRecord::kDefaultTimeoutMs + 1000); };
        m_transport.Reply(200, early);
        ASSERT_TRUE(m_manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.SendNext());
        ASSERT_TRUE(m_manager.Receive());
        m_transport.onWire = nullptr;
        if (c.secondCode != 0) {
            m_transport.Reply(200, c.secondCode == 0x2000 ? newer : R"({"cmd":{"data":00000102}})");
            ASSERT_TRUE(m_manager.ReserveSend(c.secondCode, {}, SendQueuePosition::Back));
            ASSERT_TRUE(m_manager.SendNext());
            ASSERT_TRUE(m_manager.Receive());
        }
        EXPECT_TRUE(m_manager.AnalyzeReceived());
        std::vector<std::string> orderData;
        for (size_t i = tablesBefore; i < m_hub.Tables().size(); ++i) {
            const MemberValues& table = m_hub.Tables()[i];
            if (table.front().second == "2000") orderData.push_back(table.back().second);
        }
        EXPECT_EQ(orderData, c.orderData);
        EXPECT_EQ(m_manager.FailedList().GetCount(), 0);
        EXPECT_EQ(m_manager.CheckTimeout(), 0);
        EXPECT_TRUE(m_manager.SendNext());  // nothing is sent again
        EXPECT_EQ(m_transport.requests.size(), c.secondCode != 0 ? 2u : 1u);
    }
}

// libcurl waits for a connect no longer than the command's time-out, and for a reply no longer
// than that and the no-response limit: a silent station is told within that time.
TEST_F(HttpComManagerTest, ExchangeIsBoundedByTheCommandsOwnTimeOut) {
    const struct {
        uint16_t code;
        CmdParamMap params;
        long connectMs;
    } cases[] = {
        {0x0000, {}, 1000},
        {0xE210, {{"Unit", "01"}, {"Len", "1"}, {"DATA", "49"}, {"RES", "ON"}, {"DATA2", ""}}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        m_transport.Reply(200, "{}");
        RoundTrip(c.code, c.params);
        ASSERT_FALSE(m_transport.requests.empty());
        EXPECT_EQ(m_transport.requests.back().connectTimeoutMs, c.connectMs);
        EXPECT_EQ(m_transport.requests.back().timeoutMs, c.connectMs + HttpComManager::kUnreadableLimitMs);
    }
}

// A station that refuses or drops the connection after it has answered is lost; a connection
// refused before any answer is named as refused; dropped before the first answer, or only silent,
// the exchange has merely failed.
TEST_F(HttpComManagerTest, ConnectionDroppedAfterTheStationAnsweredIsALostLinkAndRefusedBeforeItIsARefusal) {
    const struct {
        const char* name;
        bool answeredBefore;
        platform::HttpFailure failure;
        uint8_t lost;
        uint8_t refused;
    } cases[] = {
        {"dropped after an answer", true, platform::HttpFailure::ConnectionLost, 1, 0},
        {"refused after an answer", true, platform::HttpFailure::Refused, 1, 0},
        {"refused before any answer", false, platform::HttpFailure::Refused, 0, 1},
        {"dropped before any answer", false, platform::HttpFailure::ConnectionLost, 0, 0},
        {"silent after an answer", true, platform::HttpFailure::TimedOut, 0, 0},
    };
    LogManager& log = LogManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.Close();
        log.m_sendFailed = 0;
        log.m_linkLost = 0;
        log.m_connectRefused = 0;
        if (c.answeredBefore) {
            m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
            RoundTrip(0x0004);
        }
        m_transport.Fail(c.failure);
        ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        EXPECT_FALSE(m_manager.SendNext());
        EXPECT_EQ(log.m_sendFailed, 1);
        EXPECT_EQ(log.m_linkLost, c.lost);
        EXPECT_EQ(log.m_connectRefused, c.refused);
    }
    log.m_connectRefused = 1;
    m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
    RoundTrip(0x0004);
    EXPECT_EQ(log.m_sendFailed, 0);
    EXPECT_EQ(log.m_linkLost, 0);
    EXPECT_EQ(log.m_connectRefused, 0);
}

TEST_F(HttpComManagerTest, ChallengeLaterThanTheTimeOutStillReachesTheLogin) {
    // A server that holds back each refused login for longer than the request may take.
    m_transport.onWire = [] { platform::Clock::AdvanceFakeTick(1500); };
    m_manager.SetUserAndPassword("admin", "wrong");
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    for (int round = 1; round <= 2; ++round) {
        m_transport.Reply(401, "", kDigestChallenge);
        ASSERT_TRUE(m_manager.SendNext());
        EXPECT_EQ(m_manager.CheckTimeout(), 4);  // its time-out runs from the end of the exchange
        EXPECT_FALSE(m_manager.Receive());
        EXPECT_EQ(m_manager.SendQueue().GetCount(), 1);
        m_manager.SetUserAndPassword("admin", "wrong" + std::to_string(round));
    }
    EXPECT_EQ(m_transport.requests.size(), 2u);
}

TEST_F(HttpComManagerTest, StaleNonceIsAnsweredOnceWithoutAskingForTheLogin) {
    const std::string stale =
        "WWW-Authenticate: Digest realm=\"ks\", nonce=\"def\", qop=\"auth\", stale=TRUE\r\n";
    m_transport.Reply(401, "", kDigestChallenge);
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_FALSE(m_manager.Receive());  // no credentials yet: the login is asked for
    m_manager.SetUserAndPassword("admin", "s3cret");
    m_transport.Reply(401, "", stale);
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_TRUE(m_manager.Receive());
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 1);
    m_transport.Reply(401, "", stale);
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_NE(m_transport.requests.back().headers.find("nonce=\"def\""), std::string::npos);
    EXPECT_FALSE(m_manager.Receive());  // refused again right after a stale nonce: a real refusal
    m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_TRUE(m_manager.Receive());
    EXPECT_TRUE(m_manager.AnalyzeReceived());
    EXPECT_EQ(m_hub.Tables().size(), 1u);
}

TEST_F(HttpComManagerTest, RequestExpiredBeforeAnalysisIsDroppedAndItsReplyNotTakenForTheNext) {
    m_transport.Reply(200, kOrderReply);
    ASSERT_TRUE(m_manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_manager.SendNext());
    platform::Clock::AdvanceFakeTick(1001);
    EXPECT_EQ(m_manager.CheckTimeout(), 0);  // dropped, not busy
    EXPECT_EQ(m_manager.SentList().GetCount(), 0);
    EXPECT_TRUE(m_manager.Receive());        // nothing awaits reading any more
    m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
    RoundTrip(0x0004);
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "0004"}, {"DATA", "00000102"}}));
}

TEST_F(HttpComManagerTest, ReplyReadAfterItsRequestExpiredIsNeverPairedWithALaterRequest) {
    m_transport.Reply(200, kOrderReply);
    ASSERT_TRUE(m_manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_manager.SendNext());
    // The reply is read by the worker, but the UI's time-out check ran before its analysis.
    platform::Clock::AdvanceFakeTick(1001);
    ASSERT_TRUE(m_manager.Receive());
    // (Analysis and the check run in this order on one timer tick; here the check came first.)
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_TRUE(m_manager.SendNext());  // waits: a reply without partner is still to be analysed
    EXPECT_EQ(m_transport.requests.size(), 1u);
    EXPECT_TRUE(m_manager.AnalyzeReceived());
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_EQ(m_manager.FailedList().GetCount(), 1);
}

TEST_F(HttpComManagerTest, TimeOutFollowsEachCommandsOwnLimit) {
    const struct {
        uint16_t code;
        CmdParamMap params;
        int32_t after1500ms;
    } cases[] = {
        {0xE210, {{"Unit", "01"}, {"Len", "1"}, {"DATA", "49"}, {"RES", "ON"}, {"DATA2", ""}}, 4},
        {0x0000, {}, 0},
    };
    for (const auto& c : cases) {
        m_manager.Close();
        m_transport.Reply(200, "{}");
        ASSERT_TRUE(m_manager.ReserveSend(c.code, c.params, SendQueuePosition::Back));
        ASSERT_TRUE(m_manager.SendNext());
        platform::Clock::AdvanceFakeTick(1500);
        EXPECT_EQ(m_manager.CheckTimeout(), c.after1500ms) << c.code;
    }
}

TEST_F(HttpComManagerTest, FailedExchangeSetsSendFailedAndDropsTheRequest) {
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(m_manager.SendNext());  // the scripted station has no reply: connection failed
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 0);
    EXPECT_EQ(m_manager.SentList().GetCount(), 0);
    EXPECT_NE(Trace().find("送信失敗\r\n"), std::string::npos);
    m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
    RoundTrip(0x0004);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
}

// The user's disconnect aborts the exchange on the wire: that is no send failure, so no box
// offers to reconnect a link the user has just ended.
TEST_F(HttpComManagerTest, ExchangeAbortedByCloseIsNoSendFailure) {
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    m_transport.onWire = [this] { m_manager.Close(); };
    EXPECT_TRUE(m_manager.SendNext());
    EXPECT_EQ(m_transport.aborts, 1);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
    EXPECT_EQ(m_manager.SentList().GetCount(), 0);
}

// Replies that cannot be read stand for no reply once they have lasted the no-response limit
// with no readable one between; a readable reply or Close starts the count again.
TEST_F(HttpComManagerTest, RepliesUnreadableForTheNoResponseLimitCountAsNoResponse) {
    const char* const cut = R"({"cmd":{"data":[0007000)";
    const auto unreadableAfter = [&](uint32_t stepMs) {
        platform::Clock::AdvanceFakeTick(stepMs);
        m_transport.Reply(200, cut);
        RoundTrip(0x2000);
    };
    unreadableAfter(0);
    unreadableAfter(HttpComManager::kUnreadableLimitMs - 1);
    EXPECT_EQ(m_manager.CheckTimeout(), 4) << "one tick short of the limit";
    m_transport.Reply(200, kOrderReply);
    RoundTrip(0x2000);
    unreadableAfter(1);
    EXPECT_EQ(m_manager.CheckTimeout(), 4) << "the readable reply started the count again";
    unreadableAfter(HttpComManager::kUnreadableLimitMs);
    EXPECT_EQ(m_manager.CheckTimeout(), HttpComManager::kUnreadableGivenUp);
    EXPECT_NE(Trace().find("応答が読めない状態が続いた 無応答とする\r\n"), std::string::npos);
    m_manager.Close();
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

// The last reply unreadable and nothing sent since: the limit runs out on the clock alone.
TEST_F(HttpComManagerTest, AnUnreadableLastReplyCountsAsNoResponseOnceTheLimitHasPassed) {
    m_transport.Reply(200, R"({"cmd":{"data":[0007000)");
    RoundTrip(0x2000);
    platform::Clock::AdvanceFakeTick(HttpComManager::kUnreadableLimitMs - 1);
    EXPECT_EQ(m_manager.CheckTimeout(), 4) << "one tick short of the limit";
    platform::Clock::AdvanceFakeTick(1);
    EXPECT_EQ(m_manager.CheckTimeout(), HttpComManager::kUnreadableGivenUp);
}

// A read the hub waits for (the connect's unit list) whose reply cannot be read goes again once
// its time-out has run out after that reply, twice; the third unreadable reply ends the link. A
// read the hub does not wait for stays in the failed list and is never sent again.
TEST_F(HttpComManagerTest, AnAwaitedReadWhoseReplyCannotBeReadGoesAgainTwiceThenEndsTheLink) {
    ON_CALL(m_hub, IsAwaitedRead).WillByDefault([](uint16_t code) { return code == 0x2000; });
    const char* const cut = R"({"cmd":{"data":[0007000)";
    const uint32_t timeoutMs = CommandInfo::kDefaultTimeoutMs;
    m_transport.Reply(200, cut);
    RoundTrip(0x0000);
    m_transport.Reply(200, cut);
    RoundTrip(0x2000);
    EXPECT_EQ(m_manager.FailedList().GetCount(), 1) << "the keep-alive, which is asked again anyway";
    for (int32_t resend = 1; resend <= HttpReplyTimeoutWatch::kResendLimit; ++resend) {
        SCOPED_TRACE(resend);
        platform::Clock::AdvanceFakeTick(timeoutMs);
        EXPECT_EQ(m_manager.CheckTimeout(), 4) << "its time-out has not run out after the reply";
        EXPECT_EQ(m_manager.SendQueue().GetCount(), 0);
        platform::Clock::AdvanceFakeTick(1);
        EXPECT_EQ(m_manager.CheckTimeout(), resend);
        ASSERT_EQ(m_manager.SendQueue().GetCount(), 1);
        m_transport.Reply(200, cut);
        ASSERT_TRUE(m_manager.SendNext());
        ASSERT_TRUE(m_manager.Receive());
        m_manager.AnalyzeReceived();
    }
    EXPECT_EQ(m_transport.requests.size(), 4u);
    EXPECT_TRUE(m_transport.requests.back().url.ends_with("/api/v1/order")) << m_transport.requests.back().url;
    platform::Clock::AdvanceFakeTick(timeoutMs + 1);
    EXPECT_EQ(m_manager.CheckTimeout(), HttpReplyTimeoutWatch::kGivenUp);
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 0);
    m_manager.Close();
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

// Readable by the time it goes again: the hub has the unit list and nothing more is awaited.
TEST_F(HttpComManagerTest, AnAwaitedReadReadableWhenItGoesAgainEndsTheWait) {
    ON_CALL(m_hub, IsAwaitedRead).WillByDefault([](uint16_t code) { return code == 0x2000; });
    m_transport.Reply(200, R"({"cmd":{"data":[0007000)");
    RoundTrip(0x2000);
    platform::Clock::AdvanceFakeTick(CommandInfo::kDefaultTimeoutMs + 1);
    EXPECT_EQ(m_manager.CheckTimeout(), 1);
    m_transport.Reply(200, kOrderReply);
    ASSERT_TRUE(m_manager.SendNext());
    ASSERT_TRUE(m_manager.Receive());
    m_manager.AnalyzeReceived();
    EXPECT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_manager.CheckTimeout(), 0);
}

// Only a reply the hub took counts as received, so that a batch followed by the progress of a
// connect is not done while its replies cannot be read.
TEST_F(HttpComManagerTest, OnlyRepliesTheHubTookCountAsReceived) {
    CommCounter& counter = CommCounter::GetInstance();
    counter.Reset(1);
    const struct {
        int status;
        const char* body;
    } unreadable[] = {{200, R"({"cmd":{"data":[0007000)"}, {200, "not json"}, {500, "Internal Server Error"}};
    for (const auto& reply : unreadable) {
        m_transport.Reply(reply.status, reply.body);
        RoundTrip(0x2000);
        EXPECT_EQ(counter.GetReceived(), 0) << reply.status << " " << reply.body;
    }
    m_transport.Reply(200, kOrderReply);
    RoundTrip(0x2000);
    EXPECT_EQ(counter.GetReceived(), 1);
    counter.Reset(0);
}

// A settings or forced I/O write answered with an HTTP error reaches the hub as the refusal a
// RES:NG line gives, with its status, and is no failed reply, even when it comes after its
// time-out; an error to a read stays a failed reply.
TEST_F(HttpComManagerTest, WriteAnsweredWithAnHttpErrorReachesTheHubAsARefusal) {
    const struct {
        uint16_t code;
        CmdParamMap params;
        long status;
        uint32_t replyAfterMs;
        MemberValues table;
    } cases[] = {
        {0x3110,
         {{"Unit", "03"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "AB"}},
         500,
         0,
         {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", "NG"}, {"HTTP", "500"}}},
        {0x5122,
         {{"Unit", "01"}, {"RES", "ON"}, {"DATA", "04"}, {"DATA2", "04"}},
         400,
         0,
         {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}, {"HTTP", "400"}}},
        {0x3110,
         {{"Unit", "04"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "AB"}},
         500,
         2000,
         {{"CMD", "3110"}, {"UNIT", "04"}, {"RES", "NG"}, {"HTTP", "500"}}},
        {0x5121,
         {{"Unit", "02"}, {"RES", "ON"}, {"DATA", "04"}, {"DATA2", "04"}},
         400,
         2000,
         {{"CMD", "5121"}, {"UNIT", "02"}, {"RES", "NG"}, {"HTTP", "400"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " after " << std::dec << c.replyAfterMs << " ms");
        const size_t before = m_hub.Tables().size();
        m_transport.onWire = [&c] { platform::Clock::AdvanceFakeTick(c.replyAfterMs); };
        m_transport.Reply(c.status, kStatus400);
        RoundTrip(c.code, c.params);
        ASSERT_EQ(m_hub.Tables().size(), before + 1);
        EXPECT_EQ(m_hub.Tables().back(), c.table);
        EXPECT_EQ(m_manager.FailedList().GetCount(), 0);
        EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kResultNg);
    }
    m_transport.onWire = nullptr;
    const size_t before = m_hub.Tables().size();
    m_transport.Reply(500, kStatus400);
    RoundTrip(0x3010, {{"Unit", "03"}});
    EXPECT_EQ(m_hub.Tables().size(), before);
}

// A write or mail whose reply came but cannot be read is answered all the same: the hub is told
// that the station may or may not have made it, and waits for it no more. The reply is still a
// failed one.
TEST_F(HttpComManagerTest, AWriteWhoseReplyCannotBeReadReachesTheHubAsAnsweredUnreadable) {
    const char* const kCut = R"({"status":{"code":20)";
    const struct {
        uint16_t code;
        CmdParamMap params;
        MemberValues table;
    } cases[] = {
        {0x5122,
         {{"Unit", "01"}, {"RES", "ON"}, {"DATA", "04"}, {"DATA2", "04"}},
         {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "UNREADABLE"}}},
        {0x5121,
         {{"Unit", "02"}, {"RES", "ON"}, {"DATA", "04"}, {"DATA2", "04"}},
         {{"CMD", "5121"}, {"UNIT", "02"}, {"RES", "UNREADABLE"}}},
        {0x3110,
         {{"Unit", "03"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "AB"}},
         {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", "UNREADABLE"}}},
        {0x0100, {{"DATA", "123401020304"}}, {{"CMD", "0100"}, {"RES", "UNREADABLE"}}},
        // A mail: the window that sent it waits for its own answer.
        {0xE210,
         {{"Unit", "01"}, {"Len", "1"}, {"DATA", "49"}, {"RES", "ON"}, {"DATA2", ""}},
         {{"CMD", "E210"}, {"UNIT", "01"}, {"RES", "UNREADABLE"}}},
    };
    int failed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        const size_t before = m_hub.Tables().size();
        m_transport.Reply(200, kCut);
        RoundTrip(c.code, c.params);
        ASSERT_EQ(m_hub.Tables().size(), before + 1);
        EXPECT_EQ(m_hub.Tables().back(), c.table);
        EXPECT_EQ(m_manager.FailedList().GetCount(), ++failed);
    }
    // A read whose reply cannot be read answers no write.
    const size_t before = m_hub.Tables().size();
    m_transport.Reply(200, kCut);
    RoundTrip(0x5022, {{"Unit", "01"}});
    EXPECT_EQ(m_hub.Tables().size(), before);
}

// A read the station answers without its data tells the hub why: its error status, or a body that
// cannot be read; a readable reply tells nothing of the kind.
TEST_F(HttpComManagerTest, AReadAnsweredWithoutItsDataTellsTheHubWhy) {
    std::vector<std::pair<uint16_t, ReadFailure>> told;
    ON_CALL(m_hub, ReceiveFailedRead).WillByDefault([&](uint16_t code, ReadFailure why) {
        told.emplace_back(code, why);
    });
    const struct {
        long status;
        const char* body;
        ReadFailure why;
    } cases[] = {
        {500, R"({"status":{"code":500,"title":"500 Internal Server Error"}})", ReadFailure::ErrorStatus},
        {400, kStatus400, ReadFailure::ErrorStatus},
        {503, "", ReadFailure::ErrorStatus},
        {500, "Internal Server Error", ReadFailure::ErrorStatus},
        {200, R"({"cmd":{"data":"00","data2":"12)", ReadFailure::Unreadable},
        {200, "not json", ReadFailure::Unreadable},
        {200, kStatus400, ReadFailure::ErrorStatus},
    };
    for (const auto& c : cases) {
        told.clear();
        m_transport.Reply(c.status, c.body);
        RoundTrip(0x6000);
        EXPECT_EQ(told, (std::vector<std::pair<uint16_t, ReadFailure>>{{0x6000, c.why}}))
            << c.status << " " << c.body;
    }
    told.clear();
    m_transport.Reply(200, R"({"cmd":{"data":"00","data2":"12"}})");
    RoundTrip(0x6000);
    EXPECT_TRUE(told.empty());
}

// Process data with neither image (units without process bytes) are a good read; one image
// without the other, or an image that is not hexadecimal, is a broken reply.
TEST_F(HttpComManagerTest, ProcessDataWithNeitherImageReachTheHubAndHalfAnAnswerIsUnreadable) {
    std::vector<std::pair<uint16_t, ReadFailure>> told;
    ON_CALL(m_hub, ReceiveFailedRead).WillByDefault([&](uint16_t code, ReadFailure why) {
        told.emplace_back(code, why);
    });
    m_transport.Reply(200, R"({"cmd":{}})");
    RoundTrip(0x6000);
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "6000"}}));
    for (const char* broken : {R"({"cmd":{"data":"00"}})", R"({"cmd":{"data2":"00"}})",
                               R"({"cmd":{"data":"0G","data2":"00"}})", R"({"cmd":"OK"})", R"({})"}) {
        told.clear();
        m_transport.Reply(200, broken);
        RoundTrip(0x6000);
        EXPECT_EQ(told, (std::vector<std::pair<uint16_t, ReadFailure>>{{0x6000, ReadFailure::Unreadable}})) << broken;
    }
    EXPECT_EQ(m_hub.Tables().size(), 1u);
}

TEST_F(HttpComManagerTest, BadAddressOrOversizedBodyIsRefusedBeforeTheNetwork) {
    m_manager.SetAddress("");
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(m_manager.SendNext());
    EXPECT_NE(Trace().find("URL送信できず\r\n"), std::string::npos);
    m_manager.SetAddress("127.0.0.1:80");
    ASSERT_TRUE(m_manager.ReserveSend(0x0100, {{"DATA", std::string(4090, 'A')}}, SendQueuePosition::Back));
    EXPECT_FALSE(m_manager.SendNext());
    EXPECT_TRUE(m_transport.requests.empty());
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
}

TEST_F(HttpComManagerTest, CloseForgetsCredentialsListsAndScheme) {
    m_transport.Reply(401, "", kBasicChallenge);
    ASSERT_TRUE(m_manager.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_FALSE(m_manager.Receive());
    m_manager.SetUserAndPassword("admin", "pw");
    m_manager.Close();
    EXPECT_EQ(m_transport.aborts, 1);
    EXPECT_EQ(m_manager.SendQueue().GetCount(), 0);
    EXPECT_EQ(m_manager.Client().GetCurrentScheme(), kAuthNone);
    m_transport.Reply(200, R"({"cmd":{"data":00000102}})");
    RoundTrip(0x0004);
    EXPECT_EQ(m_transport.requests.back().headers, "");
}

}  // namespace

// Settings blocks travel whole in a settings write and a settings read; their login bytes
// (positions 64 to 95 and 112 to 207) must not reach the trace on the web side either.
TEST_F(HttpComManagerTest, SettingsLoginBytesInBodiesNeverReachTheTrace) {
    std::string memory;
    for (int offset = 0; offset < 256; ++offset) {
        memory += (offset >= 64 && offset < 96) || (offset >= 112 && offset < 208) ? "5E" : "11";
    }
    m_transport.Reply(200, R"({"cmd":{"unit":01,"len":00FF,"pos":0000,"data":)" + memory + "}}");
    RoundTrip(0x3010, {{"Unit", "01"}});
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_THAT(m_hub.Tables()[0], ::testing::Contains(std::pair<std::string, std::string>("DATA", memory)));

    // A write of four login bytes from position 0x41 on; its request is traced twice, once queued
    // again after a challenge and once as sent.
    m_transport.Reply(401, "", kBasicChallenge);
    ASSERT_TRUE(m_manager.ReserveSend(0x3110, {{"Unit", "01"}, {"Pos", "0041"}, {"All", "0004"}, {"DATA", "5E5E5E5E"}},
                                      SendQueuePosition::Back));
    ASSERT_TRUE(m_manager.SendNext());
    EXPECT_FALSE(m_manager.Receive());
    m_manager.SetUserAndPassword("user", "pass");
    m_transport.Reply(200, R"({"status":{"code":200,"title":"200 OK"}})");
    ASSERT_TRUE(m_manager.SendNext());
    ASSERT_NE(m_transport.requests.back().body.find("5E5E5E5E"), std::string::npos);

    const std::string trace = Trace();
    EXPECT_NE(trace.find("3010 : "), std::string::npos);
    EXPECT_NE(trace.find("****"), std::string::npos);
    EXPECT_NE(trace.find("1111"), std::string::npos);  // bytes outside the logins stay readable
    EXPECT_EQ(trace.find("5E5E"), std::string::npos);
}
