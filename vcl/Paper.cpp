#include "vcl/Paper.h"

#include <algorithm>

namespace vcl {

const PaperSize& paperSize(Paper paper) {
  for (const PaperSize& size : Papers)
    if (size.paper == paper) return size;
  return Papers[0];
}

std::optional<Paper> paperNamed(std::string_view word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const PaperSize& size : Papers)
    if (std::ranges::equal(word, size.name, {}, lower)) return size.paper;
  return std::nullopt;
}

}  // namespace vcl
