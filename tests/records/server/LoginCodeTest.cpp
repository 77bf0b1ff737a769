// A login card's code as a child types it, and its hash as the server keeps
// it.
#include <gtest/gtest.h>

#include <set>

#include "records/server/LoginCode.h"
#include "records/server/LoginHash.h"

namespace records::server {
namespace {

TEST(LoginCodeTest, ReadsTheCodeHoweverItIsTyped) {
  const std::string code = "1234-ACDE-FHJK";
  for (const char* typed : {
           "1234-ACDE-FHJK", "1234ACDEFHJK", " 1234 acde fhjk ", "1234-acde-FHJK",
           "１２３４－ＡＣＤＥ－ＦＨＪＫ",     // full width, from an input method
           "１２３４ーａｃｄｅ　ｆｈｊｋ",     // the long vowel mark and a wide space
           "1234—ACDE‐FHJK",                  // dashes a phone's keyboard gives
       }) {
    const auto read = parseCode(typed);
    ASSERT_TRUE(read) << typed;
    EXPECT_EQ(formatCode(*read), code) << typed;
  }
}

TEST(LoginCodeTest, RefusesWhatCannotBeACode) {
  for (const char* typed : {
           "", "1234", "1234-ACDE-FHJ", "1234-ACDE-FHJKA",
           "0999-ACDE-FHJK",   // card numbers start at 1000
           "1234-ACDE-FHJ0",   // 0 is never printed: it looks like O
           "1234-ACDE-FHJB",   // nor B, which looks like 8
           "12a4-ACDE-FHJK", "1234-ACDE-FHJ\xEF\xBC",  // a cut multi-byte character
           "1234-ACDE-FHJあ",
       })
    EXPECT_FALSE(parseCode(typed)) << typed;
  EXPECT_FALSE(parseCode(std::string(300, ' ') + "1234ACDEFHJK"));
}

TEST(LoginCodeTest, SecretsUseEveryLetterAndOnlyThem) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  std::set<char> seen;
  for (std::size_t from = 0; from + 8 <= bytes.size(); from += 8) {
    const std::string secret = secretFromBytes(bytes.substr(from, 8));
    // The last bytes are above the fair range and are skipped.
    if (secret.empty()) continue;
    ASSERT_EQ(secret.size(), SecretLength);
    seen.insert(secret.begin(), secret.end());
  }
  EXPECT_EQ(seen.size(), SecretLetters.size());
  EXPECT_EQ(secretFromBytes(std::string(64, '\xFF')), "");
}

TEST(LoginCodeTest, OnlyTheRightSecretMatchesItsHash) {
  std::string cause;
  const auto code = makeCode(4821, cause);
  ASSERT_TRUE(code) << cause;
  EXPECT_EQ(parseCode(formatCode(*code))->secret, code->secret);
  const auto stored = hashSecret(code->secret, cause);
  ASSERT_TRUE(stored) << cause;
  EXPECT_EQ(stored->hash.size(), 32u);
  EXPECT_TRUE(secretMatches(code->secret, *stored));
  std::string wrong = code->secret;
  wrong.back() = wrong.back() == 'A' ? 'C' : 'A';
  EXPECT_FALSE(secretMatches(wrong, *stored));
  // A second hash of the same secret has its own salt.
  EXPECT_NE(hashSecret(code->secret, cause)->hash, stored->hash);
  CodeHash edited = *stored;
  edited.iterations = 2000000000;  // a row edited by hand must not stall a login
  EXPECT_FALSE(secretMatches(code->secret, edited));
  EXPECT_FALSE(makeCode(999, cause));
}

}  // namespace
}  // namespace records::server
