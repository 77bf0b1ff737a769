// A browser's session: a random token in its cookie, known to the database
// only by its SHA-256, so the table of sessions logs nobody in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

constexpr const char* SessionCookie = "drimo_session";

// 32 random bytes, base64url without padding (43 characters).
std::optional<std::string> newSessionToken();
// The token's SHA-256 as PostgreSQL's bytea text ("\x…").
std::string tokenHash(std::string_view token);
// The session cookie's token from a Cookie header, when there is one of the
// right shape.
std::optional<std::string> sessionToken(std::string_view cookieHeader);
// The Set-Cookie that gives the token to the browser, or takes it back.
std::string sessionCookie(const std::string& token);
std::string endedSessionCookie();

}  // namespace server
