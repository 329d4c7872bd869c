/*
 * Tests the station's web side at two levels. WebAnswerer is called directly with method, path and
 * body, which checks the exact reply text without a network. WebStation is then started on a local
 * port and asked through a real HTTP client, which covers logins, the count of exchanges and
 * faults put on replies. Both work on the sample station, so the expected data comes from its
 * description.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "sim/WebAnswerer.h"
#include "sim/WebStation.h"

namespace {

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and can't stand in a
// function that returns one.
ksvsim::StationModel Sample() {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    EXPECT_TRUE(model) << error;
    return *model;
}

TEST(WebAnswererTest, EveryResourceAnswersAsTheStationWritesIt) {
    ksvsim::StationModel model = Sample();
    ksvsim::WebAnswerer answerer(model);
    // Replies are compared as text because numbers such as 00000102 keep their leading zeros,
    // which strict JSON forbids. The failing cases keep three reasons apart: 400 for a unit or log
    // position the station doesn't have, 405 for a known path with the wrong method, 404 for an
    // unknown path.
    const struct {
        const char* method;
        const char* path;
        const char* body;
        int status;
        const char* reply;
    } cases[] = {
        {"GET", "/api/v1/dipsw", "", 200, R"({"cmd":{"data":00000102}})"},
        {"GET", "/api/v1/version/01", "", 200, R"({"cmd":{"unit":"01","data":010100000000}})"},
        {"GET", "/api/v1/order", "", 200,
         R"({"cmd":{"data":[0007000000,012B080100,022B180101,0351080400,04D3001010]}})"},
        {"GET", "/api/v1/diag", "", 200, R"({"cmd":{"data":00}})"},
        {"GET", "/api/v1/diag/03/ch", "", 200, R"({"cmd":{"unit":"03","data":[0000,0004]}})"},
        {"GET", "/api/v1/log/0001/01", "", 200,
         R"({"cmd":{"req":01,"pos":0001,"num":01,"data":[223F0800050020035108040003010000]}})"},
        {"GET", "/api/v1/log/0005/01", "", 400, R"({"status":{"code":400,"title":"400 Bad Request"}})"},
        {"GET", "/api/v1/force/enabled/in", "", 200, R"({"cmd":{"data":[]}})"},
        {"GET", "/api/v1/procdata/03", "", 200, R"({"cmd":{"unit":"03","data":00000000000000000000000000000010}})"},
        {"POST", "/api/v1/config/01", R"({"cmd":{"data":"AB","len":"0001","pos":"0000"}})", 200,
         R"({"status":{"code":200,"title":"200 OK"}})"},
        {"GET", "/api/v1/version/09", "", 400, R"({"status":{"code":400,"title":"400 Bad Request"}})"},
        {"POST", "/api/v1/dipsw", "", 405, R"({"status":{"code":405,"title":"405 Method Not Allowed"}})"},
        {"GET", "/api/v1/nothing", "", 404, R"({"status":{"code":404,"title":"404 Not Found"}})"},
    };
    // All cases share one model and run in order, so the settings write stays in place for the
    // check after the loop.
    for (const auto& c : cases) {
        const ksvsim::WebReply reply = answerer.Answer(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.body, c.reply) << c.path;
    }
    // The settings write reached the model: "pos" is the start position minus one.
    EXPECT_EQ(model.Units()[1].settings[1], 0xAB);
}

class WebStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_station.Start(error)) << error;
    }
    // Each call opens its own client, so no connection or login carries over. The result tests
    // false when no reply came, so it must be tested before use where that can happen.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", m_station.Port());
        return client.Get(path.c_str(), headers);
    }
    // Built with the fixture, before SetUp starts it; each test gets a fresh station.
    ksvsim::WebStation m_station{Sample()};
};

TEST_F(WebStationTest, BasicLoginIsCheckedAgainstTheStationsPassword) {
    m_station.SetLogin(ksvsim::WebAuthMode::Basic, "admin", "pw");
    auto denied = Get("/api/v1/dipsw");
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->status, 401);
    EXPECT_EQ(denied->get_header_value("WWW-Authenticate"), "Basic realm=\"KS station\"");
    // Basic login sends the user and password joined by a colon, in Base64; only the password
    // differs from the accepted request below.
    EXPECT_EQ(Get("/api/v1/dipsw", {{"Authorization", "Basic " + ksvsim::WebLogin::Base64("admin:no")}})->status, 401);
    auto accepted = Get("/api/v1/dipsw", {{"Authorization", "Basic " + ksvsim::WebLogin::Base64("admin:pw")}});
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, R"({"cmd":{"data":00000102}})");
}

TEST_F(WebStationTest, DigestLoginAndStaleNonce) {
    m_station.SetLogin(ksvsim::WebAuthMode::Digest, "admin", "pw", "ks");
    auto challenge = Get("/api/v1/diag");
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->status, 401);
    // Read after the challenge, so that it can be compared with the nonce the station has just
    // sent.
    const std::string nonce = m_station.CurrentNonce();
    EXPECT_NE(challenge->get_header_value("WWW-Authenticate").find("Digest realm=\"ks\", nonce=\"" + nonce + "\", qop=\"auth\""),
              std::string::npos);
    // Builds the login a client would send for GET /api/v1/diag. Method and path are part of the
    // hash, so the header fits no other request.
    const auto header = [&](const std::string& n, const std::string& password) {
        using ksvsim::WebLogin;
        // The digest rule for qop=auth: the hash of user, realm and password, then nonce, count,
        // client nonce and qop, then the hash of method and path, all joined by colons and hashed
        // again. The count and client nonce must equal the nc and cnonce sent in the header.
        const std::string response = WebLogin::Md5Hex(WebLogin::Md5Hex("admin:ks:" + password) + ":" + n +
                                                       ":00000001:c:auth:" + WebLogin::Md5Hex("GET:/api/v1/diag"));
        return "Digest username=\"admin\", realm=\"ks\", nonce=\"" + n + "\", uri=\"/api/v1/diag\", qop=auth, "
               "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", nc=00000001, response=\"" + response + "\", cnonce=\"c\"";
    };
    EXPECT_EQ(Get("/api/v1/diag", {{"Authorization", header(nonce, "wrong")}})->status, 401);
    EXPECT_EQ(Get("/api/v1/diag", {{"Authorization", header(nonce, "pw")}})->status, 200);
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::StaleNonce));
    // The same header was accepted just before, so the 401 comes from the fault and not from the
    // password.
    auto stale = Get("/api/v1/diag", {{"Authorization", header(nonce, "pw")}});
    EXPECT_EQ(stale->status, 401);
    EXPECT_NE(stale->get_header_value("WWW-Authenticate").find("stale=true"), std::string::npos);
    EXPECT_NE(m_station.CurrentNonce(), nonce);
    // The password still holds; only the hash had to be made again with the new nonce.
    EXPECT_EQ(Get("/api/v1/diag", {{"Authorization", header(m_station.CurrentNonce(), "pw")}})->status, 200);
}

// A station kept for hours counts its exchanges without keeping them.
TEST_F(WebStationTest, ExchangesNotKeptAreStillCountedAndWaitedFor) {
    // Set before the request, so that its exchange is counted but not stored.
    m_station.KeepExchanges(false);
    EXPECT_EQ(Get("/api/v1/dipsw")->status, 200);
    EXPECT_TRUE(m_station.WaitForExchanges(1, std::chrono::seconds(5)));
    EXPECT_EQ(m_station.ExchangeCount(), 1u);
    EXPECT_TRUE(m_station.Exchanges().empty());
}

TEST_F(WebStationTest, FaultsOnRequest) {
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0x1000, 500));
    auto error = Get("/api/v1/diag");
    EXPECT_EQ(error->status, 500);
    EXPECT_EQ(error->body, R"({"status":{"code":500,"title":"500 Server Error"}})");
    EXPECT_EQ(Get("/api/v1/diag")->status, 200);  // one reply spoiled, then normal again

    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::BrokenJson));
    // The body is cut to 12 of its 25 characters, which leaves JSON that can't be parsed.
    EXPECT_EQ(Get("/api/v1/dipsw")->body, R"({"cmd":{"dat)");

    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::CloseConnection));
    // The connection ends without a reply, so there is no status to look at.
    EXPECT_FALSE(Get("/api/v1/dipsw"));

    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late));
    // Get blocks this thread until the held reply is released, so another thread has to release
    // it. It first waits until the station really holds one.
    std::thread release([this] {
        ASSERT_TRUE(m_station.WaitForHeld(1, std::chrono::seconds(5)));
        m_station.ReleaseHeldReplies();
    });
    EXPECT_EQ(Get("/api/v1/dipsw")->status, 200);
    release.join();
    // One exchange for each of the five requests, the one whose connection was closed included.
    EXPECT_EQ(m_station.Exchanges().size(), 5u);
}

}  // namespace
