/*
 * Escapes C0 controls, DEL and the two-byte UTF-8 forms of U+0080 to U+009F as lowercase \xNN, and
 * copies every other byte, including other multibyte UTF-8, unchanged.
 */
#include "files/Printable.h"

namespace files {
namespace {

void escape(std::string& out, unsigned char byte) {
  static constexpr char Hex[] = "0123456789abcdef";
  out += "\\x";
  // The high nibble comes first, then the low one: 0x1b becomes "\x1b".
  out += Hex[byte >> 4];
  out += Hex[byte & 0xf];
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      escape(out, byte);
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080 to U+009F, the terminal's second set of controls.
      escape(out, byte);
      // Both bytes are escaped, so 0xc2 0x85 becomes "\xc2\x85"; ++i skips the second byte. A 0xc2
      // that ends the text, or is not followed by such a byte, is copied as it is.
      escape(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace files
