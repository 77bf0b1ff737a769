/*
 * Checks a body as UTF-8 before the records JSON parser sees it, then keeps only a flat object of
 * at most MostFields string members. In the other direction, jsonString quotes any bytes as a JSON
 * string. Both rest on utf8Length, so the reader that refuses a body and the writer that repairs
 * text agree on what valid UTF-8 is.
 */
#include "server/JsonText.h"

#include <cstdint>

#include "records/Json.h"

namespace server {
namespace {

constexpr std::size_t MostFields = 16;

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Precondition: at < text.size(). Lead bytes 0xC0 and 0xC1, and those from 0xF5 up, can only
  // start overlong or out-of-range sequences, so they fall to the final else.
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
  // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. Example C3 A9: point starts at 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at
  // least 0x80, so the length is 2.
  std::uint32_t point = c & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  // Refuses overlong forms (below least), values past U+10FFFF and UTF-16 surrogates.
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
  const std::optional<records::json::Value> object = records::json::parse(json, cause);
  if (!object) return std::nullopt;
  if (object->type != records::json::Value::Type::Object)
    return cause = "expected a JSON object", std::nullopt;
  if (object->members.size() > MostFields) return cause = "too many fields", std::nullopt;
  std::map<std::string, std::string> fields;
  for (const auto& [name, value] : object->members) {
    if (value.type != records::json::Value::Type::String)
      return cause = "\"" + name + "\": expected a string", std::nullopt;
    fields.emplace(name, value.text);
  }
  return fields;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    // One bad byte costs one U+FFFD and the scan resumes at the next byte, so a truncated sequence
    // does not swallow the characters after it.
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
