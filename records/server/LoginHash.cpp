/*
 * Makes a new card's code from the system's random source, turns its secret into a salted
 * PBKDF2-HMAC-SHA256 hash for storing, and checks a typed secret against such a hash. randomBytes
 * feeds both makeCode, with 64 bytes a round for secretFromBytes, and hashSecret, with the salt.
 * derive is the one place OpenSSL's PBKDF2 runs, for storing and checking alike, so a check
 * matches only when it is given the stored salt and iteration count unchanged. Failures come back
 * as nullopt with cause set, except in secretMatches, which only answers false.
 */
#include "records/server/LoginHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace records::server {
namespace {

constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;
// A stored count is the server's, but a row edited by hand must not make
// one login take minutes.
constexpr int MostIterations = 1000000;

// RAND_bytes answers 1 on success and 0 or -1 otherwise, so anything but 1 is a failure; the
// string is sized first so OpenSSL writes into its own buffer.
std::optional<std::string> randomBytes(std::size_t count, std::string& cause) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    cause = "the system's random source gave nothing";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> derive(const std::string& secret, const std::string& salt,
                                  int iterations) {
  std::string hash(HashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(hash.size()),
                        reinterpret_cast<unsigned char*>(hash.data())) != 1)
    return std::nullopt;
  return hash;
}

}  // namespace

std::optional<LoginCode> makeCode(int card, std::string& cause) {
  if (!validCard(card)) {
    cause = "card number " + std::to_string(card) + " is not between 1000 and 9999";
    return std::nullopt;
  }
  // 64 bytes give eight fair letters but for a chance far below one in 10^40.
  for (int round = 0; round < 4; ++round) {
    // 256 / 23 * 23 is 253, so secretFromBytes skips only the bytes 253 to 255, and 64 bytes come
    // up short only when more than 56 of them are skipped. Each round draws fresh bytes, and four
    // short rounds end in failure.
    const auto bytes = randomBytes(64, cause);
    if (!bytes) return std::nullopt;
    std::string secret = secretFromBytes(*bytes);
    if (!secret.empty()) return LoginCode{card, std::move(secret)};
  }
  cause = "the system's random source gave too few usable bytes";
  return std::nullopt;
}

std::optional<CodeHash> hashSecret(const std::string& secret, std::string& cause) {
  CodeHash stored;
  const auto salt = randomBytes(SaltBytes, cause);
  if (!salt) return std::nullopt;
  stored.salt = *salt;
  const auto hash = derive(secret, stored.salt, stored.iterations);
  if (!hash) {
    cause = "OpenSSL could not hash the code";
    return std::nullopt;
  }
  stored.hash = *hash;
  return stored;
}

bool secretMatches(const std::string& secret, const CodeHash& stored) {
  // The count is bounded before deriving, so a row out of range costs nothing and never matches.
  if (stored.iterations < 1 || stored.iterations > MostIterations) return false;
  if (stored.hash.size() != HashBytes || stored.salt.empty()) return false;
  const auto hash = derive(secret, stored.salt, stored.iterations);
  // Both buffers hold HashBytes, the stored one by the check above, and CRYPTO_memcmp reads all of
  // them wherever they first differ.
  return hash && CRYPTO_memcmp(hash->data(), stored.hash.data(), HashBytes) == 0;
}

}  // namespace records::server
