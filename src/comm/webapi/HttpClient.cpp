/*
 * Carries one HTTP exchange at a time and keeps what the replies reveal about authentication. A
 * URL is split and stored first, SendRequest then uses its host and port and stores the response,
 * and ReadReply hands that response out once and evaluates its headers for a challenge. The scheme
 * and Digest parameters found there feed the Authorization header built for a later request. A
 * single non-recursive mutex guards the shared state, so methods that take it release it before
 * calling another that does, and the private helpers rely on their caller holding it.
 */
#include "comm/webapi/HttpClient.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/webapi/Base64Encode.h"
#include "comm/webapi/HttpTraceMask.h"
#include "platform/Md5.h"

namespace {

// The size check comes first because std::equal walks the length of a and would otherwise read
// past a shorter b. Folding covers A to Z only, independent of the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string WithoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The values of the WWW-Authenticate header lines of a raw header block, in order.
std::vector<std::string_view> ChallengeValues(std::string_view block) {
    // The views point into the caller's header block, so they are valid only as long as that text
    // is.
    std::vector<std::string_view> values;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find("\r\n", start);
        if (end == std::string_view::npos) end = block.size();
        const std::string_view line = block.substr(start, end - start);
        // The first colon separates name from value; later ones, such as a colon inside a realm,
        // stay in the value. A line without a colon, such as the blank one ending the block, is
        // passed over.
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && EqualsIgnoringCase(TrimBlanks(line.substr(0, colon)), "WWW-Authenticate")) {
            values.push_back(TrimBlanks(line.substr(colon + 1)));
        }
        // For a last line without CRLF, end is the block size, so start lands beyond it and the
        // loop ends.
        start = end + 2;
    }
    return values;
}

// Whether a challenge names the scheme as its first token.
bool NamesScheme(std::string_view challenge, std::string_view scheme) {
    // A challenge that is a bare scheme name has no blank; end is then npos and substr takes the
    // whole text.
    const size_t end = challenge.find_first_of(" \t");
    return EqualsIgnoringCase(challenge.substr(0, end), scheme);
}

}  // namespace

HttpClient::HttpClient(platform::HttpTransport& transport, NonceSource nonceSource)
    : m_transport(transport), m_nonceSource(std::move(nonceSource)) {}

bool HttpClient::CrackUrl(const std::string& url, std::string& path) {
    // "http:///api/..." (no address yet) would otherwise be read with "api" as the host.
    if (url.starts_with("http:///")) return false;
    platform::HttpUrlParts parts;
    if (!platform::SplitHttpUrl(url, parts) || parts.host.empty()) return false;
    // Stored only after a successful split, so a refused URL leaves both the earlier parts and the
    // caller's path as they were.
    std::lock_guard lock(m_mutex);
    m_urlParts = parts;
    path = parts.path;
    return true;
}

bool HttpClient::SetPostBody(const std::string& text, std::string& headers, std::string& body) {
    if (text.size() > kMaxPostBodyBytes) {
        DebugTrace("HttpClient::SetPostBody %zu バイトは送れない\r\n", text.size());
        return false;
    }
    headers = kPostHeader;
    body = text;
    return true;
}

bool HttpClient::SendRequest(const std::string& method, const std::string& path, const std::string& headers,
                             const std::string& body, const Limits& limits) {
    platform::HttpRequest request;
    {
        std::lock_guard lock(m_mutex);
        // The previous reply is discarded before anything can fail, so ReadReply after a failed
        // send returns 0 instead of an old answer. The failure starts as Other, which is what
        // LastFailure reports when there is no host.
        m_replyWaiting = false;
        m_response = {};
        m_lastFailure = platform::HttpFailure::Other;
        if (m_urlParts.host.empty()) {
            DebugTrace("サーバへの接続 %s\r\n", "no host");
            return false;
        }
        // The path comes from the caller, whereas the Digest uri comes from the stored URL parts.
        // Both must stem from the same CrackUrl call, or the hash covers a different path from the
        // one requested.
        request.url = "http://" + m_urlParts.host + ":" + std::to_string(m_urlParts.port) + path;
    }
    request.method = method;
    request.headers = headers;
    request.body = body;
    request.timeoutMs = limits.exchangeMs;
    request.connectTimeoutMs = limits.connectMs;
    // Performed without the mutex, so that Reset can take it and the getters do not block for the
    // length of the exchange.
    platform::HttpResponse response = m_transport.Perform(request);
    if (!response.completed) {
        DebugTrace("作成したHTTP要求の発行\r\n");
        DebugTrace("%s\r\n", response.error.c_str());
        std::lock_guard lock(m_mutex);
        m_lastFailure = response.failure;
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_lastFailure = platform::HttpFailure::None;
    m_response = std::move(response);
    m_replyWaiting = true;
    return true;
}

long HttpClient::ReadReply(std::string& headers, std::string& body) {
    headers.clear();
    body.clear();
    platform::HttpResponse response;
    {
        // The reply is moved out and the flag cleared under the lock, so a second call returns 0
        // with empty strings and leaves the authentication state alone. The scope must end before
        // EvaluateChallenge, which locks the same mutex.
        std::lock_guard lock(m_mutex);
        if (!m_replyWaiting) return 0;
        m_replyWaiting = false;
        response = std::move(m_response);
        m_response = {};
    }
    headers = std::move(response.headers);
    body = std::move(response.body);
    DebugTrace("%s\r\n", headers.c_str());
    if (IsDebugTraceOn()) DebugTrace("%s\r\n", HttpTraceMask::MaskBody(body).c_str());
    EvaluateChallenge(headers);
    return response.status;
}

platform::HttpFailure HttpClient::LastFailure() const {
    std::lock_guard lock(m_mutex);
    return m_lastFailure;
}

void HttpClient::Reset() {
    m_transport.Abort();
    std::lock_guard lock(m_mutex);
    m_urlParts = {};
    m_replyWaiting = false;
    m_response = {};
    m_currentScheme = kAuthNone;
    m_nonceCount = 0;
}

// Unlike Reset, this keeps the URL, the scheme in use and the nonce count, so the next request can
// still authenticate.
void HttpClient::DropReply() {
    std::lock_guard lock(m_mutex);
    m_replyWaiting = false;
    m_response = {};
}

void HttpClient::EvaluateChallenge(const std::string& headerBlock) {
    std::lock_guard lock(m_mutex);
    AuthScheme found = kAuthNone;
    if (headerBlock.empty()) {
        found = kAuthNoHeaders;
    } else {
        // Only the challenge headers count, and Digest wins over Basic: the password then never
        // travels in the clear when the station offers both.
        const std::vector<std::string_view> challenges = ChallengeValues(headerBlock);
        const auto digest = std::find_if(challenges.begin(), challenges.end(),
                                         [](std::string_view c) { return NamesScheme(c, "Digest"); });
        if (digest != challenges.end()) {
            found = kAuthDigest;
            // Parsed only for a Digest challenge; other replies leave the stored parameters alone,
            // so later requests can go on using the same realm and nonce.
            ParseDigestParams(*digest);
        } else if (std::any_of(challenges.begin(), challenges.end(),
                               [](std::string_view c) { return NamesScheme(c, "Basic"); })) {
            found = kAuthBasic;
        }
    }
    m_replyScheme = found;
    m_previousScheme = m_currentScheme;
    const auto isScheme = [](AuthScheme s) { return s == kAuthBasic || s == kAuthDigest; };
    // A scheme once demanded stays in use until another replaces it or Reset clears it. After a
    // Digest challenge, a reply without one gives m_replyScheme kAuthNone, but m_currentScheme
    // stays kAuthDigest and the next request still carries credentials.
    m_currentScheme = isScheme(m_replyScheme) ? m_replyScheme : isScheme(m_previousScheme) ? m_previousScheme : m_replyScheme;
}

// Reads name=value pairs from "realm" onwards; without that word the map stays empty. From
// realm="a,b", nonce="x", stale=true it stores a,b under realm, x under nonce and true under
// stale. The caller holds m_mutex.
void HttpClient::ParseDigestParams(std::string_view challenge) {
    m_challengeParams.clear();
    size_t p = challenge.find("realm");
    while (p != std::string_view::npos) {
        const size_t equals = challenge.find('=', p);
        if (equals == std::string_view::npos) break;
        size_t valueStart = equals + 1;
        size_t valueEnd;
        if (valueStart < challenge.size() && challenge[valueStart] == '"') {
            ++valueStart;
            valueEnd = challenge.find('"', valueStart);
        } else {
            valueEnd = challenge.find(',', valueStart);
        }
        if (valueEnd == std::string_view::npos) valueEnd = challenge.size();
        std::string_view name = challenge.substr(p, equals - p);
        if (name.starts_with(' ')) name.remove_prefix(1);
        m_challengeParams[std::string(name)] = std::string(challenge.substr(valueStart, valueEnd - valueStart));
        // The search starts at the end of the value, so a comma inside quotes does not split it.
        // In the example the next pair begins after the comma that follows b".
        const size_t comma = challenge.find(',', valueEnd);
        p = comma == std::string_view::npos ? comma : comma + 1;
    }
}

// An absent parameter and an empty one look the same to callers. It takes no lock, because its
// callers already hold the mutex.
std::string HttpClient::ChallengeParam(const std::string& name) const {
    const auto found = m_challengeParams.find(name);
    return found == m_challengeParams.end() ? std::string() : found->second;
}

bool HttpClient::HasChallenge() const {
    std::lock_guard lock(m_mutex);
    // Tests the last reply, not the scheme in use, which persists; otherwise every reply after the
    // first challenge would look like a new one.
    return m_replyScheme == kAuthBasic || m_replyScheme == kAuthDigest;
}

bool HttpClient::HasStaleChallenge() const {
    std::lock_guard lock(m_mutex);
    return m_replyScheme == kAuthDigest && EqualsIgnoringCase(TrimBlanks(ChallengeParam("stale")), "true");
}

std::string HttpClient::MakeAuthorization(const std::string& user, const std::string& password,
                                          const std::string& method) {
    // GetCurrentScheme releases the mutex before returning, which lets MakeDigestAuthorization
    // lock it again.
    switch (GetCurrentScheme()) {
        case kAuthBasic:
            return MakeBasicAuthorization(user, password);
        case kAuthDigest:
            return MakeDigestAuthorization(user, password, method);
        default:
            return {};
    }
}

std::string HttpClient::MakeBasicAuthorization(const std::string& user, const std::string& password) const {
    return "Authorization: Basic " + Base64Encode(user + ":" + password);
}

std::string HttpClient::MakeDigestAuthorization(const std::string& user, const std::string& password,
                                                const std::string& method) {
    std::lock_guard lock(m_mutex);
    // An empty std::function would throw when called, so it is treated like a source that yields
    // nothing. Returning here leaves the nonce count unchanged.
    const std::string clientNonce = m_nonceSource ? m_nonceSource() : std::string();
    if (clientNonce.empty()) {
        DebugTrace("HttpClient::MakeDigestAuthorization クライアントノンスが作れない\r\n");
        return {};
    }
    ++m_nonceCount;
    // Eight hex digits and the terminator: a count of 26 becomes 0000001a. The same text goes into
    // the hash and the nc member, which must agree.
    char countText[9] = {};
    std::snprintf(countText, sizeof countText, "%08x", m_nonceCount);
    const std::string uri = m_urlParts.path;
    const std::string realm = ChallengeParam("realm");
    const std::string nonce = ChallengeParam("nonce");
    const std::string algorithm = ChallengeParam("algorithm");
    const std::string qop = ChallengeParam("qop");
    const std::string opaque = ChallengeParam("opaque");

    const std::string ha1 = platform::Md5Hex(WithoutQuotes(user + ":" + realm + ":" + password));
    const std::string ha2 = platform::Md5Hex(WithoutQuotes(method + ":" + uri));
    // Without qop the hash joins only ha1, nonce and ha2; with it, the count, client nonce and qop
    // go in between.
    const std::string digestInput = qop.empty() ? ha1 + ":" + nonce + ":" + ha2
                                                : ha1 + ":" + nonce + ":" + countText + ":" + clientNonce + ":" + qop + ":" + ha2;
    const std::string response = platform::Md5Hex(WithoutQuotes(digestInput));

    std::vector<std::pair<std::string, std::string>> members{
        {"username", Quoted(user)}, {"realm", Quoted(realm)}, {"nonce", Quoted(nonce)}, {"uri", Quoted(uri)}};
    if (!algorithm.empty()) members.emplace_back("algorithm", Quoted(algorithm));
    if (!qop.empty()) members.emplace_back("qop", qop);
    if (!opaque.empty()) members.emplace_back("opaque", Quoted(opaque));
    members.emplace_back("nc", countText);
    members.emplace_back("response", Quoted(response));
    members.emplace_back("cnonce", Quoted(clientNonce));

    std::string header = "Authorization: Digest";
    for (const auto& [name, value] : members) {
        header += " " + name + "=" + value + ",";
        // The response proves the password to anyone who sees it with the nonce: never traced.
        if (name != "response") DebugTrace(" %s=%s\r\n", name.c_str(), value.c_str());
    }
    // Each member was added with a trailing comma; this removes the last one.
    header.pop_back();
    return header + "\r\n";
}

AuthScheme HttpClient::GetCurrentScheme() const {
    std::lock_guard lock(m_mutex);
    return m_currentScheme;
}

AuthScheme HttpClient::GetReplyScheme() const {
    std::lock_guard lock(m_mutex);
    return m_replyScheme;
}

uint32_t HttpClient::GetNonceCount() const {
    std::lock_guard lock(m_mutex);
    return m_nonceCount;
}

// Returns a copy made under the lock, so the caller can walk it while a later challenge rewrites
// the original.
std::map<std::string, std::string> HttpClient::GetChallengeParams() const {
    std::lock_guard lock(m_mutex);
    return m_challengeParams;
}

std::string HttpClient::RandomClientNonce() {
    // Bytes at or above 252 are skipped so that every one of the 36 characters is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kNonceAlphabet.size();
    std::string nonce;
    while (nonce.size() < kClientNonceLength) {
        unsigned char bytes[16];
        const ssize_t got = getrandom(bytes, sizeof bytes, 0);
        if (got < 0) {
            // A signal interrupted the call before it delivered bytes, so it is simply repeated.
            // Any other error yields an empty nonce, and then no Digest header is made.
            if (errno == EINTR) continue;
            DebugTrace("HttpClient::RandomClientNonce 乱数が得られない %d\r\n", errno);
            return {};
        }
        for (ssize_t i = 0; i < got && nonce.size() < kClientNonceLength; ++i) {
            // Seven full rounds of 36 fit below 252, so byte 37 gives index 1 and 251 gives index
            // 35. Taking 252 to 255 as well would favour the first four positions. Skipped bytes
            // are made up for by the outer loop.
            if (bytes[i] < kLimit) nonce.push_back(kNonceAlphabet[bytes[i] % kNonceAlphabet.size()]);
        }
    }
    return nonce;
}
