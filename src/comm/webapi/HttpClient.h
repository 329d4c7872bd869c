#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "comm/webapi/AuthScheme.h"
#include "platform/HttpTransport.h"

// One HTTP exchange with the station at a time, over the platform transport, together with the
// station's authentication state: it recognises a Basic or Digest challenge in each reply and
// makes the Authorization header for the next request. Every call but Reset runs on the worker
// thread; Reset may come from the UI thread while an exchange is in progress.
class HttpClient {
public:
    // Yields a fresh client nonce for each Digest header; empty when none could be made.
    using NonceSource = std::function<std::string()>;

    static constexpr std::string_view kPostHeader = "Content-Type: application/x-www-form-urlencoded; charset=utf-8; \r\n";
    // The body of a POST must fit 4096 bytes with its terminator.
    static constexpr size_t kMaxPostBodyBytes = 4095;
    static constexpr size_t kClientNonceLength = 10;
    static constexpr std::string_view kNonceAlphabet = "abcdefghljklmnopqrstuvwxyz0123456789";

    explicit HttpClient(platform::HttpTransport& transport, NonceSource nonceSource = RandomClientNonce);

    // Takes the URL apart for the next SendRequest; path receives its path.
    bool CrackUrl(const std::string& url, std::string& path);
    // The header and body of a POST; false, with both untouched, for a body over 4095 bytes.
    static bool SetPostBody(const std::string& text, std::string& headers, std::string& body);
    // How long an exchange may take as a whole, and its connect alone.
    struct Limits {
        long exchangeMs = 30000;
        long connectMs = 30000;
    };
    // Performs the exchange with the host of the last CrackUrl; the reply waits for ReadReply.
    bool SendRequest(const std::string& method, const std::string& path, const std::string& headers,
                     const std::string& body, const Limits& limits);
    // Why the last SendRequest failed; None after one that succeeded.
    platform::HttpFailure LastFailure() const;
    // The reply of the last SendRequest, evaluated for a challenge; its status, 0 when none.
    long ReadReply(std::string& headers, std::string& body);
    // Ends an exchange in progress and forgets the URL, the reply and the scheme in use.
    void Reset();
    // Forgets a reply that waits for ReadReply, unread.
    void DropReply();

    void EvaluateChallenge(const std::string& headerBlock);
    // The last evaluated reply asked for Basic or Digest authentication.
    bool HasChallenge() const;
    // The last evaluated reply was a Digest challenge with stale=true: the credentials were right
    // and only the nonce had expired.
    bool HasStaleChallenge() const;
    // The header line(s) of the scheme in use; empty before any challenge.
    std::string MakeAuthorization(const std::string& user, const std::string& password, const std::string& method);
    std::string MakeBasicAuthorization(const std::string& user, const std::string& password) const;
    std::string MakeDigestAuthorization(const std::string& user, const std::string& password, const std::string& method);

    AuthScheme GetCurrentScheme() const;
    AuthScheme GetReplyScheme() const;
    uint32_t GetNonceCount() const;
    std::map<std::string, std::string> GetChallengeParams() const;

    // Ten characters of the nonce alphabet from the system's cryptographic random source.
    static std::string RandomClientNonce();

private:
    void ParseDigestParams(std::string_view challenge);
    std::string ChallengeParam(const std::string& name) const;

    platform::HttpTransport& m_transport;
    NonceSource m_nonceSource;

    mutable std::mutex m_mutex;  // everything below
    platform::HttpUrlParts m_urlParts;
    bool m_replyWaiting = false;
    platform::HttpResponse m_response;
    platform::HttpFailure m_lastFailure = platform::HttpFailure::None;
    AuthScheme m_currentScheme = kAuthNone;
    AuthScheme m_previousScheme = kAuthNone;
    AuthScheme m_replyScheme = kAuthNone;
    uint32_t m_nonceCount = 0;
    std::map<std::string, std::string> m_challengeParams;
};
