// The paper sizes a sheet prints on, one row each: the word the command line
// takes, the caption the window lists and the size in millimetres the
// printers are set to. A new size is a new row.
#pragma once

#include <optional>
#include <string_view>

namespace vcl {

enum class Paper { A4, B5, B4, Letter };

struct PaperSize {
  Paper paper;
  std::string_view name;     // on the command line, any case
  std::string_view caption;  // in the window's list
  double widthMm;
  double heightMm;
};

// In the order the window lists them; B5 and B4 are the JIS sizes Japanese
// schools print on.
inline constexpr PaperSize Papers[] = {
    {Paper::A4, "a4", "A4", 210, 297},
    {Paper::B5, "b5", "B5", 182, 257},
    {Paper::B4, "b4", "B4", 257, 364},
    {Paper::Letter, "letter", "レター", 215.9, 279.4},
};

const PaperSize& paperSize(Paper paper);
// The row whose name is the word given, in any case of ASCII letters.
std::optional<Paper> paperNamed(std::string_view word);

}  // namespace vcl
