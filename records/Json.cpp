// A recursive-descent reader over the JSON grammar; a depth limit keeps a
// hostile file from exhausting the stack.
#include "records/Json.h"

#include <cstdio>

namespace records::json {
namespace {

constexpr int MaxDepth = 16;

// The reader walks the text once with a single cursor, at_; each parse step starts at the cursor,
// moves it past what it accepts, and returns false at the first thing it cannot accept, leaving
// the cursor where reading stopped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Value> document(std::string& cause) {
    Value value;
    // After the value, only white space may follow: "{} x" fails because the cursor stops before
    // "x" instead of at the end. The cause gives the stopping point counted from one.
    if (!read(value, 0) || (space(), at_ != text_.size())) {
      cause = "not valid JSON near character " + std::to_string(at_ + 1);
      return std::nullopt;
    }
    return value;
  }

 private:
  void space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' ||
                                  text_[at_] == '\n'))
      ++at_;
  }
  // Skips white space first, so every separator and closing bracket may have spaces before it.
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  // The top value has depth 0 and each array or object adds one, so a value deeper than 16 fails
  // the whole document.
  bool read(Value& value, int depth) {
    if (depth > MaxDepth) return false;
    space();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return object(value, depth);
    if (c == '[') return array(value, depth);
    if (c == '"') return value.type = Value::Type::String, string(value.text);
    if (word("null")) return value.type = Value::Type::Null, true;
    if (word("true")) return value.type = Value::Type::Bool, value.boolean = true, true;
    if (word("false")) return value.type = Value::Type::Bool, value.boolean = false, true;
    // Any other character goes to number, which fails if it takes nothing, so an unexpected
    // character ends the read there.
    return number(value);
  }

  bool object(Value& value, int depth) {
    value.type = Value::Type::Object;
    ++at_;
    if (take('}')) return true;
    do {
      std::string name;
      // take consumed the opening quote after skipping spaces; stepping back one lets string skip
      // that quote itself, as it does when read calls it.
      if (!take('"') || (--at_, !string(name)) || !take(':')) return false;
      Value member;
      if (!read(member, depth + 1)) return false;
      // A name that appears twice fails the object rather than keeping either value.
      if (!value.members.emplace(std::move(name), std::move(member)).second) return false;
    } while (take(','));
    return take('}');
  }

  bool array(Value& value, int depth) {
    value.type = Value::Type::Array;
    ++at_;
    if (take(']')) return true;
    do {
      Value item;
      if (!read(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
    } while (take(','));
    return take(']');
  }

  // Only gathers an optional minus and the run of digits, dots, exponent letters and signs that
  // follows; the text is kept as written and converted by whoever reads it.
  bool number(Value& value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.' ||
                                  text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                                  text_[at_] == '-'))
      ++at_;
    if (at_ == start) return false;
    value.type = Value::Type::Number;
    value.text = std::string(text_.substr(start, at_ - start));
    return true;
  }

  // Writes one to four bytes by the size of the code point; for example 0xE9 becomes 0xC3 0xA9.
  static void utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Exactly four hexadecimal digits in either case; "00e9" gives 0xE9.
  bool hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast keeps bytes of 0x80 and above, which are negative as char, from counting as
      // control characters, so UTF-8 text is copied through unchanged.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
          }
          utf8(out, code);
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// The std::less<> comparator lets a string_view be looked up without building a string; null when
// the member is absent.
const Value* Value::member(std::string_view name) const {
  const auto found = members.find(name);
  return found == members.end() ? nullptr : &found->second;
}

std::optional<Value> parse(std::string_view text, std::string& cause) {
  return Reader(text).document(cause);
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace records::json
