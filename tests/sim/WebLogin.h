#pragma once

#include <map>
#include <string>

namespace ksvsim {

enum class WebAuthMode { None, Basic, Digest };

// The station's side of HTTP authentication: the challenge it sends and the test of an
// Authorization header against its own user name and password (Digest with qop "auth", MD5).
class WebLogin {
public:
    void Configure(WebAuthMode mode, std::string user, std::string password, std::string realm);
    WebAuthMode Mode() const { return m_mode; }

    // The WWW-Authenticate value; stale marks a Digest nonce the station no longer takes.
    std::string Challenge(bool stale) const;
    // Whether the header proves the password for this request; a Digest header with a correct
    // response to an earlier nonce sets staleNonce instead.
    bool Accepts(const std::string& authorization, const std::string& method, const std::string& uri,
                 bool& staleNonce) const;
    // A new nonce; the old one is then stale.
    void RenewNonce();
    // How many requests a nonce serves before the station calls it stale; 0: for ever.
    void SetNonceLifetime(unsigned requests) { m_nonceLifetime = requests; }
    // Counts one accepted request against the current nonce. False when its lifetime was over:
    // the request is to be refused as stale, and a new nonce has been issued.
    bool TakeNonceUse();
    const std::string& Nonce() const { return m_nonce; }

    static std::string Md5Hex(const std::string& text);
    static std::string Base64(const std::string& bytes);
    // The name=value pairs of a Digest header (quotes removed).
    static std::map<std::string, std::string> DigestFields(const std::string& authorization);

private:
    bool AcceptsDigest(const std::string& authorization, const std::string& method, const std::string& uri,
                       bool& staleNonce) const;

    WebAuthMode m_mode = WebAuthMode::None;
    std::string m_user;
    std::string m_password;
    std::string m_realm;
    std::string m_opaque = "5ccc069c403ebaf9f0171e9517f40e41";
    std::string m_nonce;
    std::string m_oldNonce;
    unsigned m_nonceSerial = 0;
    unsigned m_nonceLifetime = 0;
    unsigned m_nonceUses = 0;
};

}  // namespace ksvsim
