/*
 * Checks Basic and Digest headers against one configured user and issues the nonces Digest needs.
 * Accepts changes no state of its own: after a true result the caller uses TakeNonceUse to count
 * the request, and a refusal is answered with Challenge and the stale flag. The current nonce and
 * the one before it are kept, which tells a late client from one with a wrong password.
 */
#include "sim/WebLogin.h"

#include <openssl/evp.h>

#include <cstdio>

namespace ksvsim {

void WebLogin::Configure(WebAuthMode mode, std::string user, std::string password, std::string realm) {
    m_mode = mode;
    m_user = std::move(user);
    m_password = std::move(password);
    m_realm = std::move(realm);
    // Only the first call makes a nonce; configuring again keeps the current one and its use
    // count.
    if (m_nonce.empty()) RenewNonce();
}

void WebLogin::RenewNonce() {
    // Just one earlier nonce is remembered, so after two renewals a client on the oldest gets a
    // plain refusal, not a stale one.
    m_oldNonce = m_nonce;
    m_nonce = Md5Hex("station nonce " + std::to_string(++m_nonceSerial));
    m_nonceUses = 0;
}

bool WebLogin::TakeNonceUse() {
    // With a lifetime of 2, the first two calls return true; the third raises the count to 3,
    // renews the nonce and returns false.
    if (m_mode != WebAuthMode::Digest || m_nonceLifetime == 0 || ++m_nonceUses <= m_nonceLifetime)
        return true;
    RenewNonce();
    return false;
}

std::string WebLogin::Challenge(bool stale) const {
    if (m_mode == WebAuthMode::Basic) return "Basic realm=\"" + m_realm + "\"";
    std::string text = "Digest realm=\"" + m_realm + "\", nonce=\"" + m_nonce + "\", qop=\"auth\", opaque=\"" + m_opaque + "\"";
    if (stale) text += ", stale=true";
    return text;
}

bool WebLogin::Accepts(const std::string& authorization, const std::string& method, const std::string& uri,
                       bool& staleNonce) const {
    staleNonce = false;
    switch (m_mode) {
        case WebAuthMode::None:
            return true;
        case WebAuthMode::Basic:
            return authorization == "Basic " + Base64(m_user + ":" + m_password);
        case WebAuthMode::Digest:
            return AcceptsDigest(authorization, method, uri, staleNonce);
    }
    return false;
}

bool WebLogin::AcceptsDigest(const std::string& authorization, const std::string& method, const std::string& uri,
                             bool& staleNonce) const {
    if (authorization.rfind("Digest ", 0) != 0) return false;
    auto fields = DigestFields(authorization);
    // A field missing from the header reads as an empty string here, through operator[].
    if (fields["username"] != m_user || fields["realm"] != m_realm || fields["uri"] != uri || fields["qop"] != "auth" ||
        fields["opaque"] != m_opaque || fields["nc"].size() != 8 || fields["cnonce"].empty()) {
        return false;
    }
    const std::string nonce = fields["nonce"];
    // An empty nonce is ruled out by itself, as m_oldNonce is empty until a second nonce is issued
    // and would match it.
    if (nonce != m_nonce && (nonce.empty() || nonce != m_oldNonce)) return false;
    const std::string ha1 = Md5Hex(m_user + ":" + m_realm + ":" + m_password);
    const std::string ha2 = Md5Hex(method + ":" + uri);
    const std::string expected =
        Md5Hex(ha1 + ":" + nonce + ":" + fields["nc"] + ":" + fields["cnonce"] + ":auth:" + ha2);
    if (fields["response"] != expected) return false;
    // Tested after the response, so that only a client that knows the password is told its nonce
    // is stale.
    if (nonce != m_nonce) {
        staleNonce = true;
        return false;
    }
    return true;
}

std::map<std::string, std::string> WebLogin::DigestFields(const std::string& authorization) {
    std::map<std::string, std::string> fields;
    // Starts behind the scheme word. In 'Digest username="u", nc=00000001' the quoted value ends
    // at its closing quote, so it may hold commas, and the bare one at the next comma or the end.
    // An unclosed quote ends the parse with the fields found so far.
    size_t at = authorization.find(' ');
    while (at != std::string::npos && at < authorization.size()) {
        while (at < authorization.size() && (authorization[at] == ' ' || authorization[at] == ',')) ++at;
        const size_t equals = authorization.find('=', at);
        if (equals == std::string::npos) break;
        const std::string name = authorization.substr(at, equals - at);
        size_t end;
        std::string value;
        if (equals + 1 < authorization.size() && authorization[equals + 1] == '"') {
            end = authorization.find('"', equals + 2);
            if (end == std::string::npos) break;
            value = authorization.substr(equals + 2, end - equals - 2);
            ++end;
        } else {
            end = authorization.find(',', equals + 1);
            if (end == std::string::npos) end = authorization.size();
            value = authorization.substr(equals + 1, end - equals - 1);
        }
        fields[name] = value;
        at = end;
    }
    return fields;
}

// The digits must be lower case, since ha1 and ha2 are hashed again as text.
std::string WebLogin::Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string WebLogin::Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text.push_back(kDigits[(bits >> count) & 0x3F]);
        }
    }
    // Left-over bits are filled with zeros on the right: "M" (0x4D) gives T, leaves the bits 01,
    // which become 010000 or Q, and padding makes it "TQ==".
    if (count > 0) text.push_back(kDigits[(bits << (6 - count)) & 0x3F]);
    while (text.size() % 4 != 0) text.push_back('=');
    return text;
}

}  // namespace ksvsim
