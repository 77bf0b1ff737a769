/*
 * Looks up rows of the Papers table, by enum value or by command-line word compared without regard
 * to ASCII case.
 */
#include "vcl/Paper.h"

namespace vcl {

const PaperSize& paperSize(Paper paper) {
  for (const PaperSize& size : Papers)
    if (size.paper == paper) return size;
  // A value with no row gets the first row, A4.
  return Papers[0];
}

std::optional<Paper> paperNamed(std::string_view word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto same = [&](std::string_view name) {
    if (name.size() != word.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (lower(word[i]) != name[i]) return false;
    return true;
  };
  for (const PaperSize& size : Papers)
    if (same(size.name)) return size.paper;
  return std::nullopt;
}

}  // namespace vcl
