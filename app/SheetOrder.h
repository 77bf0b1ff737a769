// One worksheet order, as a teacher would set it on the hidden panel: which
// sheet (a preset, or the rows, list, count and layout of a sheet of one's
// own), the name field and answer boxes, the paper and, for a repeatable
// sheet, the generator's seed. Applying it sets the panel's boxes and spin
// edits and clicks its buttons, so it prints exactly what the clicks would,
// on whatever printer the form has.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SheetKinds.h"
#include "core/Problem.h"
#include "vcl/Paper.h"
#include "worksheet/PageDesign.h"
#include "worksheet/PageLayout.h"

namespace vcl {
class TPrinterBackend;
}

namespace app {

class TForm1;

struct SheetOrder {
  SheetKind kind = SheetKind::Even90;
  // Times-table rows, index 0 for row 0; a times sheet only. All ticked by
  // default, as the times-table preset leaves them.
  std::array<bool, 10> rows{true, true, true, true, true, true, true, true, true, true};
  bool noZero = false;  // times sheet without the factor 0
  // Problems on the sheet, at most the list's size; custom sheets only.
  std::optional<std::int32_t> count;
  // Rows printed, columns, character lines and cells; custom sheets only.
  std::optional<worksheet::LayoutInputs> layout;
  // Problems on a page, in the rows and columns that print them largest;
  // custom sheets only, instead of a layout.
  std::optional<std::int32_t> perPage;
  worksheet::PrintSize size = worksheet::PrintSize::Normal;
  // The header: the title (none given: the kind's), the date (none given:
  // today; empty: none), 年・組・番, and a score box (0 none, -1 out of the
  // page's problems, N out of N).
  std::optional<std::string> title;
  std::optional<std::string> date;
  bool classFields = false;
  std::int32_t score = 0;
  bool answers = false;  // answer sheet after the question sheet
  bool nameField = true;
  vcl::Paper paper = vcl::Paper::A4;
  // A class set: this many copies, each in its own order (the seed, when
  // given, counts up from copy to copy) and numbered on every page.
  std::int32_t copies = 1;
  // Stands for every clock reading of the shuffles; none: the clock.
  std::optional<std::uint32_t> seed;

  // A sheet of the mistake notebook: which of its facts (only those due
  // today, or those missed on or after a day), and the facts themselves,
  // due ones first, with how many are due. The program that holds the
  // learning record fills them in; the sheet prints what it is given.
  bool dueOnly = false;
  std::optional<std::chrono::sys_days> missedSince;
  std::vector<core::TProblem> facts;
  std::int32_t factsDue = 0;

  bool isPreset() const { return sheetKind(kind).preset; }

  // Sets the panel (boxes, spin edits, generator clock) and clicks through
  // list, shuffle, layout and print, as the matching buttons would. Errors
  // are raised as the handlers raise them; run it inside TForm1::Dispatch.
  void applyTo(TForm1& form) const;
};

// The page a teacher's sheet is printed on: its header and print size.
worksheet::PageDesign designOf(const SheetOrder& order);
// The layout the order prints with on that page: its own, or the rows and
// columns its --per-page or print size chooses.
worksheet::LayoutInputs layoutOf(const SheetOrder& order, const worksheet::PageArea& page);
// Problems the order asks for before the list caps them: one's own count,
// or the kind's (the whole list for a kind whose count is 0).
std::int32_t countAskedFor(const SheetOrder& order);
// Today as a sheet's date: "2026年12月17日".
std::string todayText();

// Runs the order on a fresh hidden form printing on the printer given; the
// panel's message when it fails, empty when it printed. Every question page
// comes first, every answer page after them, or on `answersTo` when given,
// so a pile prints double-sided without answers on the back. `finish` runs
// in the same event, after the last page.
std::string printOrder(const SheetOrder& order, vcl::TPrinterBackend& printer,
                       const std::function<void()>& finish = {},
                       vcl::TPrinterBackend* answersTo = nullptr);

}  // namespace app
