/*
 * Makes session tokens from 32 random bytes written as 43 URL-safe base64 characters, and picks a
 * token out of a Cookie header. It hashes a token with SHA-256, so callers go on with the hash
 * rather than the token itself. The set and clear cookies carry the same Path and flags, so the
 * clearing cookie matches the one set.
 */
#include "server/SessionToken.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>

namespace server {
namespace {

constexpr std::size_t TokenBytes = 32;
constexpr std::size_t TokenLength = 43;  // base64 of 32 bytes, unpadded

bool tokenCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

std::optional<std::string> newSessionToken() {
  unsigned char bytes[TokenBytes];
  // When OpenSSL's generator fails, no token is made at all.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string token;
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char byte : bytes) {
    bits = (bits << 8) | byte;
    held += 8;
    // 256 bits give 42 full 6-bit characters with 4 bits left over, which the step after the loop
    // shifts up by 2 into the 43rd character. Only the low held bits are read, so bits losing its
    // high bits does not change the output.
    while (held >= 6) {
      held -= 6;
      token += Alphabet[(bits >> held) & 0x3F];
    }
  }
  if (held > 0) token += Alphabet[(bits << (6 - held)) & 0x3F];
  return token;
}

std::string tokenHash(std::string_view token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static const char Hex[] = "0123456789abcdef";
  // The result is the \x prefix followed by 64 lowercase hex digits.
  std::string text = "\\x";
  for (unsigned char byte : digest) {
    text += Hex[byte >> 4];
    text += Hex[byte & 0xF];
  }
  return text;
}

std::optional<std::string> sessionToken(std::string_view header) {
  const std::string_view name = SessionCookie;
  while (!header.empty()) {
    const std::size_t end = std::min(header.find(';'), header.size());
    std::string_view pair = header.substr(0, end);
    header.remove_prefix(std::min(end + 1, header.size()));
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // Requires the exact length and alphabet, so a same-named cookie with some other value is
    // skipped and the search goes on.
    if (pair.size() == name.size() + 1 + TokenLength && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=') {
      const std::string_view token = pair.substr(name.size() + 1);
      if (std::all_of(token.begin(), token.end(), tokenCharacter)) return std::string(token);
    }
  }
  return std::nullopt;
}

// A year: the session lasts until the teacher ends it, through the tablet's
// restarts; the server, not the cookie, decides when it is over.
std::string sessionCookie(const std::string& token) {
  // 31536000 seconds is 365 days.
  return std::string(SessionCookie) + "=" + token +
         "; Max-Age=31536000; Path=/; HttpOnly; Secure; SameSite=Strict";
}

std::string endedSessionCookie() {
  return std::string(SessionCookie) + "=; Max-Age=0; Path=/; HttpOnly; Secure; SameSite=Strict";
}

}  // namespace server
