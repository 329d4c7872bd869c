#include <gtest/gtest.h>

#include <set>

#include "comm/webapi/Base64Encode.h"
#include "comm/webapi/HttpClient.h"
#include "platform/Md5.h"

namespace {

// A transport that is never reached: these tests only take URLs apart and make headers.
class NoTransport : public platform::HttpTransport {
public:
    platform::HttpResponse Perform(const platform::HttpRequest&) override { return {}; }
    void Abort() override {}
};

// RFC 2617, section 3.5.
const std::string kRfcChallenge =
    "HTTP/1.1 401 Unauthorized\r\n"
    "WWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n\r\n";

class HttpAuthTest : public ::testing::Test {
protected:
    HttpClient MakeClient(std::string nonce = "0a4f113b") {
        return HttpClient(m_transport, [nonce] { return nonce; });
    }
    NoTransport m_transport;
};

TEST(Base64EncodeTest, KnownAnswersOfRfc4648) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64Encode(bytes), text) << bytes;
    EXPECT_EQ(Base64Encode(std::string("\xFF\x00\xFE", 3)), "/wD+");
}

TEST(Md5HexTest, KnownAnswersOfRfc1321) {
    EXPECT_EQ(platform::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(platform::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(platform::Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST_F(HttpAuthTest, DigestResponseOfTheRfc2617WorkedExample) {
    HttpClient client = MakeClient();
    std::string path;
    ASSERT_TRUE(client.CrackUrl("http://127.0.0.1:80/dir/index.html", path));
    EXPECT_EQ(path, "/dir/index.html");
    // The RFC's station offers "auth,auth-int"; the client echoes an offer as it stands, so the
    // example's choice of "auth" is offered here.
    client.EvaluateChallenge(
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth\", "
        "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n\r\n");
    EXPECT_EQ(client.MakeAuthorization("Mufasa", "Circle Of Life", "GET"),
              "Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", qop=auth, "
              "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", nc=00000001, "
              "response=\"6629fae49393a05397450978507c4ef1\", cnonce=\"0a4f113b\"\r\n");
}

TEST_F(HttpAuthTest, BasicHeaderCarriesUserAndPasswordInBase64) {
    HttpClient client = MakeClient();
    client.EvaluateChallenge("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"ks\"\r\n\r\n");
    EXPECT_EQ(client.MakeAuthorization("Aladdin", "open sesame", "GET"),
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST_F(HttpAuthTest, OnlyChallengeHeadersCountAndDigestWinsOverBasic) {
    const struct {
        const char* block;
        AuthScheme reply;
    } cases[] = {
        {"", kAuthNoHeaders},
        {"HTTP/1.1 200 OK\r\nServer: BasicHttpd Digest-ready\r\nX-Note: Basic\r\n\r\n", kAuthNone},
        {"HTTP/1.1 401 Unauthorized\r\nwww-authenticate: basic realm=\"ks\"\r\n\r\n", kAuthBasic},
        {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"ks\"\r\n"
         "WWW-Authenticate: Digest realm=\"ks\", nonce=\"n\", qop=\"auth\"\r\n\r\n",
         kAuthDigest},
        {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Bearer realm=\"ks\"\r\n\r\n", kAuthNone},
    };
    for (const auto& c : cases) {
        HttpClient client = MakeClient();
        client.EvaluateChallenge(c.block);
        EXPECT_EQ(client.GetReplyScheme(), c.reply) << c.block;
        EXPECT_EQ(client.HasChallenge(), c.reply == kAuthBasic || c.reply == kAuthDigest) << c.block;
    }
}

TEST_F(HttpAuthTest, SchemeStaysThroughRepliesWithoutChallengeUntilReset) {
    HttpClient client = MakeClient();
    EXPECT_EQ(client.MakeAuthorization("u", "p", "GET"), "");  // no challenge seen: no header
    client.EvaluateChallenge(kRfcChallenge);
    client.EvaluateChallenge("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n");
    EXPECT_FALSE(client.HasChallenge());
    EXPECT_EQ(client.GetCurrentScheme(), kAuthDigest);
    client.Reset();
    EXPECT_EQ(client.GetCurrentScheme(), kAuthNone);
    EXPECT_EQ(client.GetChallengeParams().at("realm"), "testrealm@host.com");  // kept across a reset
}

TEST_F(HttpAuthTest, ChallengeParametersQuotedWithCommaAndUnquotedAtLineEnd) {
    HttpClient client = MakeClient();
    client.EvaluateChallenge("HTTP/1.1 401 x\r\nWWW-Authenticate: Digest realm=\"a, b\", qop=\"auth\", nonce=xyz\r\n\r\n");
    const auto params = client.GetChallengeParams();
    EXPECT_EQ(params.at("realm"), "a, b");
    EXPECT_EQ(params.at("nonce"), "xyz");
    EXPECT_EQ(params.at("qop"), "auth");
}

TEST_F(HttpAuthTest, NonceCountRunsOnAndStartsAgainAfterReset) {
    HttpClient client = MakeClient();
    std::string path;
    ASSERT_TRUE(client.CrackUrl("http://127.0.0.1:80/api/v1/order", path));
    client.EvaluateChallenge("HTTP/1.1 401 x\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth\"\r\n\r\n");
    std::string header;
    for (int i = 0; i < 10; ++i) header = client.MakeAuthorization("u", "p", "GET");
    EXPECT_NE(header.find(" nc=0000000a,"), std::string::npos) << header;
    // Without opaque and algorithm exactly these members, in this order.
    EXPECT_EQ(header.find("algorithm"), std::string::npos);
    EXPECT_EQ(header.find("opaque"), std::string::npos);
    EXPECT_LT(header.find("username="), header.find("realm="));
    EXPECT_LT(header.find("uri="), header.find("qop=auth"));
    EXPECT_LT(header.find("response="), header.find("cnonce="));
    client.Reset();
    ASSERT_TRUE(client.CrackUrl("http://127.0.0.1:80/api/v1/order", path));
    client.EvaluateChallenge("HTTP/1.1 401 x\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth\"\r\n\r\n");
    EXPECT_NE(client.MakeAuthorization("u", "p", "GET").find(" nc=00000001,"), std::string::npos);
}

TEST_F(HttpAuthTest, NonAsciiCredentialsAreHashedOverTheirUtf8Bytes) {
    HttpClient client = MakeClient("c");
    std::string path;
    ASSERT_TRUE(client.CrackUrl("http://127.0.0.1:80/p", path));
    client.EvaluateChallenge("HTTP/1.1 401 x\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n\r\n");
    const std::string user = "管理者";
    const std::string password = "パスワード";
    const std::string ha1 = platform::Md5Hex(user + ":r:" + password);
    const std::string expected = platform::Md5Hex(ha1 + ":n:" + platform::Md5Hex("GET:/p"));
    EXPECT_NE(client.MakeAuthorization(user, password, "GET").find("response=\"" + expected + "\""), std::string::npos);
}

TEST_F(HttpAuthTest, WithoutClientNonceNoDigestHeaderIsMade) {
    HttpClient client = MakeClient("");
    client.EvaluateChallenge(kRfcChallenge);
    EXPECT_EQ(client.MakeAuthorization("u", "p", "GET"), "");
    EXPECT_EQ(client.GetNonceCount(), 0u);
}

TEST(RandomClientNonceTest, TenCharactersOfTheAlphabetAndNeverTheSameTwice) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string nonce = HttpClient::RandomClientNonce();
        ASSERT_EQ(nonce.size(), HttpClient::kClientNonceLength);
        EXPECT_EQ(nonce.find_first_not_of(HttpClient::kNonceAlphabet), std::string::npos) << nonce;
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(SetPostBodyTest, BodyUpTo4095BytesIsSentWholeALongerOneIsRefused) {
    std::string headers;
    std::string body;
    ASSERT_TRUE(HttpClient::SetPostBody(std::string(4095, 'a'), headers, body));
    EXPECT_EQ(headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8; \r\n");
    EXPECT_EQ(body.size(), 4095u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(HttpClient::SetPostBody(std::string(5000, 'b'), headers, body));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(body.size(), 4095u);
}

}  // namespace
