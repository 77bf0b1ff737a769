#include "server/JsonText.h"

#include <cstdint>

namespace server {
namespace {

constexpr std::size_t MostFields = 16;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool end() {
    space();
    return at_ == text_.size();
  }

  std::optional<std::string> string(std::string& cause) {
    if (!take('"')) return cause = "expected a string", std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return out;
      if (c < 0x20) return cause = "a control character in a string", std::nullopt;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t point = 0;
          if (!hex(point)) return cause = "a bad \\u escape", std::nullopt;
          if (point >= 0xD800 && point < 0xDC00) {
            std::uint32_t low = 0;
            const bool escaped =
                text_.size() - at_ >= 2 && text_[at_] == '\\' && text_[at_ + 1] == 'u';
            if (!escaped || (at_ += 2, !hex(low)) || low < 0xDC00 || low > 0xDFFF)
              return cause = "a lone surrogate", std::nullopt;
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
          } else if (point >= 0xDC00 && point < 0xE000) {
            return cause = "a lone surrogate", std::nullopt;
          }
          utf8(point, out);
          break;
        }
        default:
          return cause = "a bad escape in a string", std::nullopt;
      }
    }
    return cause = "a string without its closing quote", std::nullopt;
  }

 private:
  bool hex(std::uint32_t& point) {
    if (text_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      point <<= 4;
      if (c >= '0' && c <= '9')
        point |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        point |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        point |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }
  static void utf8(std::uint32_t point, std::string& out) {
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  std::size_t length = 0;
  std::uint32_t least = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c < 0xE0)
    length = 2, least = 0x80;
  else if (c >= 0xE0 && c < 0xF0)
    length = 3, least = 0x800;
  else if (c >= 0xF0 && c < 0xF5)
    length = 4, least = 0x10000;
  else
    return 0;
  if (text.size() - at < length) return 0;
  std::uint32_t point = c & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000)) return 0;
  return length;
}

bool validUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> readStringObject(std::string_view json,
                                                                   std::string& cause) {
  if (!validUtf8(json)) return cause = "the body is not UTF-8", std::nullopt;
  Reader reader(json);
  std::map<std::string, std::string> fields;
  if (!reader.take('{')) return cause = "expected a JSON object", std::nullopt;
  if (!reader.take('}')) {
    do {
      auto key = reader.string(cause);
      if (!key) return std::nullopt;
      if (!reader.take(':')) return cause = "expected : after \"" + *key + "\"", std::nullopt;
      auto value = reader.string(cause);
      if (!value) return cause = "\"" + *key + "\": " + cause, std::nullopt;
      if (fields.size() >= MostFields) return cause = "too many fields", std::nullopt;
      if (!fields.emplace(std::move(*key), std::move(*value)).second)
        return cause = "a field given twice", std::nullopt;
    } while (reader.take(','));
    if (!reader.take('}')) return cause = "expected , or } in the object", std::nullopt;
  }
  if (!reader.end()) return cause = "something after the object", std::nullopt;
  return fields;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" in a page that embeds it
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out + '"';
}

}  // namespace server
