// A login card's secret as the server keeps it: never the secret itself,
// only PBKDF2-HMAC-SHA256 of it with a random salt of its own, so a copy of
// the database does not give away the cards. Made and checked with
// OpenSSL's libcrypto.
#pragma once

#include <optional>
#include <string>

#include "records/server/LoginCode.h"

namespace records::server {

struct CodeHash {
  std::string salt;  // 16 random bytes
  std::string hash;  // 32 bytes
  int iterations = 20000;
};

// A new card's code, its secret from the system's random source.
std::optional<LoginCode> makeCode(int card, std::string& cause);

// The secret's hash with a new salt.
std::optional<CodeHash> hashSecret(const std::string& secret, std::string& cause);

// Whether the secret is the one stored, compared in constant time. A stored
// hash with a count of iterations out of reason never matches.
bool secretMatches(const std::string& secret, const CodeHash& stored);

}  // namespace records::server
