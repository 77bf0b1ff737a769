// The code on a pupil's login card: a public card number and a short
// secret, printed as "1234-ABCD-EFGH" and typed by a child. The secret's
// letters leave out those a child mistakes for one another (0 and O, 1 and
// I, 2 and Z, 5 and S, 6 and G, 8 and B), and what is typed is read
// kindly: spaces and dashes anywhere, small letters, and the full-width
// characters a Japanese input method gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace records::server {

struct LoginCode {
  int card = 0;        // 1000 to 9999, the same for every card the pupil is given
  std::string secret;  // SecretLength letters of SecretLetters
};

inline constexpr std::string_view SecretLetters = "ACDEFHJKLMNPRTUVWXY3479";
inline constexpr std::size_t SecretLength = 8;
inline constexpr int FirstCard = 1000;
inline constexpr int LastCard = 9999;

bool validCard(int card);

// "1234-ABCD-EFGH".
std::string formatCode(const LoginCode& code);

// The code in what was typed or read from a card's address; nullopt when it
// cannot be one (a letter that is never printed, too few or too many).
std::optional<LoginCode> parseCode(std::string_view typed);

// A secret from random bytes (one letter a byte, drawn without bias: a byte
// that would favour the first letters is skipped). Empty when the bytes ran
// out before the secret was whole; the caller draws more.
std::string secretFromBytes(std::string_view randomBytes);

}  // namespace records::server
