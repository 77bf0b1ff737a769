#include "records/server/LoginCode.h"

namespace records::server {
namespace {

// The ASCII character a full-width one stands for (U+FF01..U+FF5E), the
// long vowel mark and the full-width space as separators; 0 for anything
// else of more than one byte. `at` moves past the character.
char foldCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return static_cast<char>(text[at++]);
  if (first == 0xEF && at + 2 < text.size()) {
    // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E.
    const unsigned char second = byte(at + 1), third = byte(at + 2);
    at += 3;
    if (second == 0xBC && third >= 0x81 && third <= 0xBF) return static_cast<char>(third - 0x60);
    if (second == 0xBD && third >= 0x80 && third <= 0x9E) return static_cast<char>(third - 0x20);
    if (second == 0xBD && third == 0xB0) return '-';  // U+FF70, the half-width long mark
    return 0;
  }
  if (first == 0xE3 && at + 2 < text.size()) {
    const unsigned char second = byte(at + 1), third = byte(at + 2);
    at += 3;
    if (second == 0x80 && third == 0x80) return ' ';  // U+3000, the ideographic space
    if (second == 0x83 && third == 0xBC) return '-';  // U+30FC, ー
    return 0;
  }
  if (first == 0xE2 && at + 2 < text.size()) {
    const unsigned char second = byte(at + 1), third = byte(at + 2);
    at += 3;
    // U+2010..U+2015 (hyphens and dashes), U+2212 (minus).
    if (second == 0x80 && third >= 0x90 && third <= 0x95) return '-';
    if (second == 0x88 && third == 0x92) return '-';
    return 0;
  }
  ++at;
  return 0;
}

}  // namespace

bool validCard(int card) { return card >= FirstCard && card <= LastCard; }

std::string formatCode(const LoginCode& code) {
  std::string text = std::to_string(code.card);
  for (std::size_t i = 0; i < code.secret.size(); ++i) {
    if (i % 4 == 0) text += '-';
    text += code.secret[i];
  }
  return text;
}

std::optional<LoginCode> parseCode(std::string_view typed) {
  // At most the printed code and a little room for spaces: a long text is
  // not a code, whatever it holds.
  if (typed.size() > 200) return std::nullopt;
  std::string digits, secret;
  for (std::size_t at = 0; at < typed.size();) {
    char c = foldCharacter(typed, at);
    if (c == ' ' || c == '-' || c == '\t') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (digits.size() < 4) {
      if (c < '0' || c > '9') return std::nullopt;
      digits += c;
      continue;
    }
    if (c == 0 || SecretLetters.find(c) == std::string_view::npos) return std::nullopt;
    secret += c;
  }
  if (digits.size() != 4 || secret.size() != SecretLength) return std::nullopt;
  LoginCode code{std::stoi(digits), secret};
  if (!validCard(code.card)) return std::nullopt;
  return code;
}

std::string secretFromBytes(std::string_view randomBytes) {
  const std::size_t letters = SecretLetters.size();
  // The largest multiple of the alphabet's size a byte can reach: bytes at
  // or above it are skipped, so every letter is as likely.
  const std::size_t fair = 256 / letters * letters;
  std::string secret;
  for (const char b : randomBytes) {
    const auto value = static_cast<unsigned char>(b);
    if (value >= fair) continue;
    secret += SecretLetters[value % letters];
    if (secret.size() == SecretLength) return secret;
  }
  return {};
}

}  // namespace records::server
