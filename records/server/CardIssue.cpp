/*
 * Makes a new login code, hashes its secret and sends only the salt, hash and iteration count to
 * drimo.issue_card. The card number the server returns then replaces the code's own, and the code
 * goes back to the caller.
 */
#include "records/server/CardIssue.h"

#include "records/server/LoginHash.h"

namespace records::server {
namespace {

// Two lowercase hex digits per byte, high nibble first, so byte 0xA7 becomes "a7"; the SQL's
// decode(…, 'hex') turns the text back into bytes.
std::string hex(const std::string& bytes) {
  static const char Digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
  }
  return text;
}

}  // namespace

std::optional<LoginCode> issueCard(Connection& server, const std::string& pupil,
                                   std::string& cause) {
  // The card number is the server's; this one only stands in for it.
  std::optional<LoginCode> code = makeCode(FirstCard, cause);
  // A failed makeCode skips hashing; either failure returns nothing with cause as that call left
  // it.
  const auto hashed = code ? hashSecret(code->secret, cause) : std::nullopt;
  if (!hashed) return std::nullopt;
  const Result issued = server.run(
      "SELECT drimo.issue_card($1, decode($2, 'hex'), decode($3, 'hex'), $4)",
      {pupil, hex(hashed->salt), hex(hashed->hash), std::to_string(hashed->iterations)}, cause);
  // No row or a null card counts as failure; any words already in cause stay, else the server's
  // primary message.
  if (!issued.ok() || issued.rows() != 1 || issued.null(0, 0)) {
    if (cause.empty()) cause = issued.message();
    return std::nullopt;
  }
  code->card = static_cast<int>(issued.integer(0, 0));
  return code;
}

}  // namespace records::server
