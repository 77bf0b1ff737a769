// Just enough JSON for the record's exports: a value tree read from one line
// of text (numbers kept as their text, so nothing is rounded), and strings
// written with the escapes JSON needs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records::json {

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  std::string text;  // a string's content, or a number as written
  std::vector<Value> items;
  std::map<std::string, Value, std::less<>> members;

  const Value* member(std::string_view name) const;
};

// One value filling the whole text (white space around it allowed); nested
// at most 16 deep.
std::optional<Value> parse(std::string_view text, std::string& cause);

// "text" with quotes and escapes.
std::string quoted(std::string_view text);

}  // namespace records::json
