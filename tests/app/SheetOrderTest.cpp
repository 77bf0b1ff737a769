// A worksheet order on the hidden panel: a preset order is the preset's own
// click; a seed makes the sheet repeatable; a sheet of one's own prints the
// chosen rows, list, count and layout through the panel's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/SheetOrder.h"
#include "vcl/FontNames.h"
#include "vcl/PrinterRecorder.h"

// Orders are written with designated initializers, the fields left out
// keeping their defaults, which g++ would warn about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using app::SheetKind;
using app::SheetOrder;

// What a printed page holds, as text: every operation with its place.
std::vector<std::string> pageOf(const vcl::TPrinterRecorder::Job& job) {
  std::vector<std::string> ops;
  for (const vcl::TCanvasOp& op : job.page.ops)
    ops.push_back(std::to_string(static_cast<int>(op.kind)) + " " + std::to_string(op.x1) + "," +
                  std::to_string(op.y1) + "," + std::to_string(op.x2) + "," +
                  std::to_string(op.y2) + " " + op.text + " " + op.font.Name() + " " +
                  std::to_string(op.font.Height()));
  return ops;
}

struct Printed {
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> titles;
  std::string error;
  worksheet::WorksheetState sheet;
  std::int32_t problemCount = 0;
  std::set<std::int32_t> rowsPrinted;    // divisors of the printed records
  std::vector<core::TProblem> problems;  // the list's records
};

Printed print(const SheetOrder& order) {
  vcl::TPrinterRecorder printer;
  auto form = std::make_unique<app::TForm1>();
  form->Printer.SetBackend(&printer);
  Printed out;
  form->OnError = [&](const std::string& message) { out.error = message; };
  form->Dispatch([&] { order.applyTo(*form); });
  for (const auto* job : printer.endedJobs()) out.pages.push_back(pageOf(*job));
  out.sheet = form->Sheet;
  out.problemCount = form->Tables.ProblemCount;
  for (std::int32_t k = 0; k < form->Sheet.PrintCount; ++k)
    out.rowsPrinted.insert(form->Tables.Problems[static_cast<std::size_t>(k)].Divisor);
  const bool hard = order.kind == SheetKind::Hard || order.kind == SheetKind::Hard100;
  const core::TProblem* table =
      hard ? form->Tables.HardProblems.data() : form->Tables.Problems.data();
  // Over several pages the table turns round a page at a time; the whole
  // list is still there.
  const std::size_t listed = hard ? form->Tables.HardProblems.size() : form->Tables.Problems.size();
  out.problems.assign(table, table + std::min<std::size_t>(listed, form->Tables.ProblemCount));
  return out;
}

// The problems of a page in the order they are printed: the digits' texts.
bool isDigitText(const std::string& op) {
  return op.starts_with(std::to_string(static_cast<int>(vcl::TCanvasOp::Kind::TextOut)) + " ") &&
         op.find(vcl::FontDigits) != std::string::npos;
}

std::vector<std::string> problemsOf(const std::vector<std::string>& page) {
  std::vector<std::string> digits;
  for (const std::string& op : page)
    if (isDigitText(op)) {
      const std::size_t from = op.find(' ', 2) + 1;
      digits.push_back(op.substr(from, op.find(' ', from) - from));
    }
  return digits;
}

// The distinct heights at which a page's digits stand: its rows.
std::set<std::string> rowsOf(const std::vector<std::string>& page) {
  std::set<std::string> rows;
  for (const std::string& op : page)
    if (isDigitText(op)) {
      const std::size_t comma = op.find(',');
      rows.insert(op.substr(comma + 1, op.find(',', comma + 1) - comma - 1));
    }
  return rows;
}

// A preset ordered by a teacher is the button's list and shuffle; its page
// has the teacher's header, and exactly the rows its layout says.
TEST(SheetOrderTest, PresetOrderIsThePresetsClick) {
  struct Preset {
    SheetKind kind;
    void (app::TForm1::*click)(vcl::TObject*);
    vcl::TButton app::TForm1::*button;
  };
  const Preset presets[] = {
      {SheetKind::Even90, &app::TForm1::Button9Click, &app::TForm1::Button9},
      {SheetKind::Remainder100, &app::TForm1::Button7Click, &app::TForm1::Button7},
      {SheetKind::Hard100, &app::TForm1::Button10Click, &app::TForm1::Button10},
      {SheetKind::Times81, &app::TForm1::Button4Click, &app::TForm1::Button4}};
  for (const auto& [kind, click, button] : presets) {
    SheetOrder order{.kind = kind, .answers = true, .seed = 99};
    const Printed viaOrder = print(order);
    EXPECT_EQ(viaOrder.error, "");
    ASSERT_EQ(viaOrder.pages.size(), 2u) << app::sheetKind(kind).name;
    EXPECT_EQ(viaOrder.sheet.PrintCount, app::sheetKind(kind).count);
    const worksheet::LayoutInputs layout = app::sheetKind(kind).layout;
    EXPECT_EQ(viaOrder.sheet.RowsPerPage, layout.RowsPerPage);
    EXPECT_EQ(rowsOf(viaOrder.pages[0]).size(), static_cast<std::size_t>(layout.RowsPerPage))
        << app::sheetKind(kind).name;

    // The same clicks by hand, on the same clock reading.
    vcl::TPrinterRecorder printer;
    app::TForm1 form;
    form.Printer.SetBackend(&printer);
    form.Rng.clock = [] { return 99u; };
    form.CheckBox13.SetChecked(true);
    EXPECT_EQ((form.*button).Caption(), app::sheetKind(kind).caption);
    (form.*click)(nullptr);
    ASSERT_EQ(printer.endedJobs().size(), 2u);
    for (std::size_t page : {0u, 1u})
      EXPECT_EQ(problemsOf(pageOf(*printer.endedJobs()[page])), problemsOf(viaOrder.pages[page]))
          << app::sheetKind(kind).name;
    // The panel keeps its own spin edits: the even preset counts 22 rows
    // and prints its 23rd in the bottom margin.
    EXPECT_EQ(form.Sheet.RowsPerPage, kind == SheetKind::Even90 ? 22 : layout.RowsPerPage);
    EXPECT_EQ(rowsOf(pageOf(*printer.endedJobs()[0])).size(),
              static_cast<std::size_t>(layout.RowsPerPage));
  }
}

TEST(SheetOrderTest, SameSeedSameSheetOtherSeedOtherSheet) {
  for (SheetKind kind : {SheetKind::Times81, SheetKind::Remainder100, SheetKind::Times}) {
    const SheetOrder order{.kind = kind, .answers = true, .seed = 2026};
    EXPECT_EQ(print(order).pages, print(order).pages) << app::sheetKind(kind).name;
    SheetOrder other = order;
    other.seed = 2027;
    EXPECT_NE(print(order).pages, print(other).pages) << app::sheetKind(kind).name;
  }
  // Without a seed the clock decides, as in the window.
  const SheetOrder clocked{.kind = SheetKind::Even90};
  EXPECT_NE(print(clocked).pages, print(clocked).pages);
}

TEST(SheetOrderTest, NameFieldAndAnswerBoxes) {
  const Printed plain = print({.kind = SheetKind::Hard100, .seed = 1});
  ASSERT_EQ(plain.pages.size(), 1u);
  const Printed bare = print({.kind = SheetKind::Hard100, .nameField = false, .seed = 1});
  ASSERT_EQ(bare.pages.size(), 1u);
  auto has = [](const std::vector<std::string>& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(),
                       [&](const std::string& op) { return op.find(text) != std::string::npos; });
  };
  // The header's name: the word and the line to write on.
  EXPECT_EQ(plain.pages[0].size(), bare.pages[0].size() + 2);
  EXPECT_TRUE(has(plain.pages[0], "名前"));
  EXPECT_FALSE(has(bare.pages[0], "名前"));
}

TEST(SheetOrderTest, SheetsOfOnesOwn) {
  struct Case {
    SheetOrder order;
    std::int32_t listSize, printCount;  // the last page's
    worksheet::LayoutInputs layout;
    std::size_t pages = 2;  // questions, then answers
  };
  std::array<bool, 10> rows23{};
  rows23[2] = rows23[3] = true;
  const Case cases[] = {
      // Rows 2 and 3 with the factor 0: 20 facts, fewer than the default count.
      {{.kind = SheetKind::Times, .rows = rows23}, 20, 20, {21, 4, 1, 6}},
      {{.kind = SheetKind::Times, .rows = rows23, .noZero = true}, 18, 18, {21, 4, 1, 6}},
      // All rows 0–9 with 0: 100 facts but 0 × 0, every one once: 84 on
      // the first page, 15 on the second.
      {{.kind = SheetKind::Times}, 99, 15, {21, 4, 1, 6}, 4},
      {{.kind = SheetKind::Kuku, .rows = rows23}, 20, 20, {21, 4, 1, 6}},
      {{.kind = SheetKind::Even, .count = 500}, 90, 90, {23, 4, 1, 7}},
      {{.kind = SheetKind::Remainder, .count = 12, .layout = {{3, 4, 1, 8}}},
       324,
       12,
       {3, 4, 1, 8}},
      {{.kind = SheetKind::Hard, .count = 50}, 100, 50, {25, 4, 1, 8}},
  };
  for (const Case& c : cases) {
    SheetOrder order = c.order;
    order.seed = 5;
    order.answers = true;
    const Printed p = print(order);
    const std::string name(app::sheetKind(order.kind).name);
    EXPECT_EQ(p.error, "") << name;
    EXPECT_EQ(p.problemCount, c.listSize) << name;
    EXPECT_EQ(p.sheet.PrintCount, c.printCount) << name;
    EXPECT_EQ(p.sheet.RowsPerPage, c.layout.RowsPerPage) << name;
    EXPECT_EQ(p.sheet.ColumnsPerPage, c.layout.ColumnsPerPage) << name;
    EXPECT_EQ(p.sheet.CharsAcross, c.layout.CharsAcross) << name;
    ASSERT_EQ(p.pages.size(), c.pages) << name;
  }

  // The times sheet of rows 2 and 3 prints their facts and no other.
  const Printed p = print({.kind = SheetKind::Times, .rows = rows23, .noZero = true, .seed = 3});
  EXPECT_EQ(p.rowsPrinted, (std::set<std::int32_t>{2, 3}));
}

// A whole list of one's own: no problem twice, and none that a pupil could
// answer with any number.
TEST(SheetOrderTest, OnesOwnSheetHasEveryProblemOnceWithOneAnswer) {
  for (SheetKind kind :
       {SheetKind::Times, SheetKind::Even, SheetKind::Remainder, SheetKind::Hard}) {
    const Printed p = print({.kind = kind, .count = 500, .seed = 11});
    const std::string name(app::sheetKind(kind).name);
    std::set<std::array<std::int32_t, 3>> seen;
    for (const core::TProblem& q : p.problems)
      EXPECT_TRUE(seen.insert({q.Divisor, q.Quotient, q.Dividend}).second)
          << name << " " << q.Dividend << " " << q.Divisor;
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(p.problemCount)) << name;
    if (kind == SheetKind::Even) {  // the preset's 0 ÷ n are there too
      EXPECT_TRUE(seen.contains({1, 0, 0}) && seen.contains({9, 0, 0}));
    }
    if (kind != SheetKind::Times) continue;
    for (const core::TProblem& q : p.problems) {
      // Remainder holds which factor was blank: 0 the row, 1 the multiplier.
      const std::int32_t shown = q.Remainder == 0 ? q.Quotient : q.Divisor;
      EXPECT_NE(shown, 0) << q.Divisor << " × " << q.Quotient << " blank " << q.Remainder;
    }
  }
}

// A class set: each copy its own order, numbered on its question and answer
// page; a single sheet carries no number.
TEST(SheetOrderTest, ClassSetNumbersEveryCopyInItsOwnOrder) {
  auto numbered = [](const std::vector<std::string>& page, const std::string& mark) {
    return std::any_of(page.begin(), page.end(),
                       [&](const std::string& op) { return op.find(mark) != std::string::npos; });
  };
  auto pagesOf = [](const SheetOrder& order) {
    vcl::TPrinterRecorder printer;
    EXPECT_EQ(app::printOrder(order, printer), "");
    std::vector<std::vector<std::string>> pages;
    for (const auto* job : printer.endedJobs()) pages.push_back(pageOf(*job));
    return pages;
  };
  const auto set =
      pagesOf({.kind = SheetKind::Remainder100, .answers = true, .copies = 3, .seed = 4});
  // All question pages first, then the answer pages in the same order.
  ASSERT_EQ(set.size(), 6u);
  for (std::size_t page = 0; page < 6; ++page)
    EXPECT_TRUE(numbered(set[page], "No." + std::to_string(page % 3 + 1))) << page;
  EXPECT_NE(set[0], set[1]);
  for (std::size_t page = 3; page < 6; ++page) EXPECT_TRUE(numbered(set[page], "こたえ")) << page;
  // The first copy is the single sheet of the same seed, with its number.
  const auto single = pagesOf({.kind = SheetKind::Remainder100, .answers = true, .seed = 4});
  EXPECT_FALSE(numbered(single[0], "No."));
  EXPECT_EQ(single[0].size() + 1, set[0].size());
}

TEST(SheetOrderTest, LayoutTheSheetCannotUseIsThePanelsError) {
  const Printed zeroRows = print({.kind = SheetKind::Even, .layout = {{0, 4, 1, 7}}});
  EXPECT_NE(zeroRows.error, "");
  EXPECT_TRUE(zeroRows.pages.empty());
  const Printed huge = print({.kind = SheetKind::Even, .layout = {{23, 4, 1, 2147483647}}});
  EXPECT_NE(huge.error, "");
  EXPECT_TRUE(huge.pages.empty());
}

}  // namespace
