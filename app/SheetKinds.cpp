#include "app/SheetKinds.h"

#include <algorithm>
#include <vector>

#include "app/Form1.h"
#include "app/SheetFit.h"
#include "app/SheetOrder.h"
#include "core/ProblemLists.h"
#include "core/Shuffle.h"

namespace app {
namespace {

constexpr worksheet::LayoutInputs EvenLayout{22, 4, 1, 7};
constexpr worksheet::LayoutInputs TimesLayout{21, 4, 1, 6};
constexpr worksheet::LayoutInputs LongLayout{25, 4, 1, 8};

// Each change runs the box's click handler, as a click would.
void setRowBoxes(TForm1& f, const std::array<bool, 10>& rows) {
  TCheckBox* boxes[10] = {&f.CheckBox10, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4,
                          &f.CheckBox5,  &f.CheckBox6, &f.CheckBox7, &f.CheckBox8, &f.CheckBox9};
  for (std::size_t row = 0; row < rows.size(); ++row) boxes[row]->SetChecked(rows[row]);
}

// Each change runs the spin edit's change handler.
void setSpinEdits(TForm1& f, const worksheet::LayoutInputs& in) {
  f.SpinEdit1.SetValue(in.RowsPerPage);
  f.SpinEdit2.SetValue(in.ColumnsPerPage);
  f.SpinEdit3.SetValue(in.CharsDown);
  f.SpinEdit4.SetValue(in.CharsAcross);
}

void evenNinety(TForm1& f, const SheetOrder&) {
  f.CheckBox11.SetChecked(true);
  f.CheckBox10.SetChecked(false);
  f.Button5Click(nullptr);  // rows 1–9 × 0–9
  f.Button6Click(nullptr);
}

void remainders(TForm1& f, const SheetOrder&) {
  f.Button13Click(nullptr);  // the 324 divisions with a remainder
  f.Button6Click(nullptr);
}

void hardOnes(TForm1& f, const SheetOrder&) {
  f.Button14Click(nullptr);  // the hard list
  f.Button16Click(nullptr);
}

void timesEightyOne(TForm1& f, const SheetOrder&) {
  f.CheckBox11.SetChecked(true);
  f.Button12Click(nullptr);  // rows 1–9 × 1–9
  f.Button6Click(nullptr);
}

void chosenTimes(TForm1& f, const SheetOrder& order) {
  setRowBoxes(f, order.rows);
  if (order.noZero)
    f.Button12Click(nullptr);
  else
    f.Button5Click(nullptr);
  core::leaveOutZeroTimesZero(f.Tables);
  f.Button6Click(nullptr);
}

// The notebook's facts as the order holds them, the due ones first: each
// group shuffled on its own, so that --count takes the due ones first.
void notebookFacts(TForm1& f, const SheetOrder& order) {
  const std::size_t n = std::min(order.facts.size(), f.Tables.Problems.size());
  for (std::size_t i = 0; i < n; ++i) core::copyProblemFields(order.facts[i], f.Tables.Problems[i]);
  const auto count = static_cast<std::int32_t>(n);
  const std::int32_t due = std::clamp(order.factsDue, 0, count);
  const std::span<core::TProblem> table(f.Tables.Problems);
  core::shuffleProblems(table.first(static_cast<std::size_t>(due)), due, f.Rng);
  core::shuffleProblems(table.subspan(static_cast<std::size_t>(due)), count - due, f.Rng);
  f.Tables.ProblemCount = count;
}

// The problems one page holds on the form's printer, all of them when the
// layout holds none (the panel then raises its own error).
std::int32_t problemsPerPage(TForm1& f, const worksheet::LayoutInputs& layout) {
  vcl::TPrinterBackend* printer = f.Printer.Backend();
  if (!printer) return f.Tables.ProblemCount;
  const std::int32_t holds = problemsLayoutHolds(
      layout, {f.Sheet.PageWidth, f.Sheet.PageHeight, printer->pixelsPerInchY()});
  return holds > 0 ? holds : f.Tables.ProblemCount;
}

// Brings the next page's problems to the top of the table, where the print
// routines start: the problems move, each slot's Status stays.
template <std::size_t N>
void nextPageToTop(std::array<core::TProblem, N>& table, std::int32_t count, std::int32_t page) {
  const std::size_t n = std::min(static_cast<std::size_t>(count), N);
  const std::size_t by = std::min(static_cast<std::size_t>(page), n);
  std::vector<core::TProblem> moved(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
  std::rotate(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(by), moved.end());
  for (std::size_t k = 0; k < n; ++k) core::copyProblemFields(moved[k], table[k]);
}

// kind, name, caption, preset, own, count, layout, list, print routine,
// chooses rows, help
// clang-format off
constexpr SheetKindRow Kinds[] = {
    {SheetKind::Even90, "even90", "余りのないわり算９０題", true, SheetKind::Even, 90, EvenLayout,
     evenNinety, &TForm1::Button11Click, false, {}},
    {SheetKind::Remainder100, "remainder100", "余りのあるわり算１００題", true,
     SheetKind::Remainder, 100, LongLayout, remainders, &TForm1::Button11Click, false, {}},
    {SheetKind::Hard100, "hard100", "難しいのだけ１００題", true, SheetKind::Hard, 100, LongLayout,
     hardOnes, &TForm1::Button15Click, false, {}},
    {SheetKind::Times81, "times81", "かけ算九九逆８１題", true, SheetKind::Times, 81, TimesLayout,
     timesEightyOne, &TForm1::Button2Click, false, {}},
    {SheetKind::Times, "times", "かけ算九九", false, SheetKind::Times, 81, TimesLayout,
     chosenTimes, &TForm1::Button2Click, true,
     "fill-in times tables of the rows given (default: all, 0 to 9),\n"
     "factors 0 to 9, or 1 to 9 with --no-zero (row 0 then left out);\n"
     "a factor 0 is always the blank one, and 0 × 0 is left out"},
    // The preset's 90 divisions, each once, 0 ÷ n included.
    {SheetKind::Even, "even", "わりきれる", false, SheetKind::Even, 90, EvenLayout, evenNinety,
     &TForm1::Button11Click, false, "divisions that come out even (90 in all, 0 ÷ n included)"},
    {SheetKind::Remainder, "remainder", "あまりのある", false, SheetKind::Remainder, 100,
     LongLayout, remainders, &TForm1::Button11Click, false,
     "divisions with a remainder (324 in all)"},
    {SheetKind::Hard, "hard", "むずかしい", false, SheetKind::Hard, 100, LongLayout, hardOnes,
     &TForm1::Button15Click, false, "the 100 hard problems"},
    {SheetKind::Missed, "missed", "まちがえた問題", false, SheetKind::Missed, 100, LongLayout,
     notebookFacts, &TForm1::Button11Click, false,
     "the divisions of the mistake notebook, those due for review first;\n"
     "--due: only those due today, --since DATE: those missed on or\n"
     "after DATE (2026-12-01)", true},
};
// clang-format on

}  // namespace

std::span<const SheetKindRow> sheetKinds() { return Kinds; }

const SheetKindRow& sheetKind(SheetKind kind) {
  for (const SheetKindRow& row : Kinds)
    if (row.kind == kind) return row;
  return Kinds[0];
}

const SheetKindRow* sheetKindNamed(std::string_view name) {
  for (const SheetKindRow& row : Kinds)
    if (row.name == name) return &row;
  return nullptr;
}

std::optional<std::string> emptyNotebook(const SheetOrder& order) {
  if (!sheetKind(order.kind).notebook || !order.facts.empty()) return std::nullopt;
  if (order.dueOnly) return "まちがいノートに、きょう復習する問題はありません。";
  if (order.missedSince) return "まちがいノートに、その日からまちがえた問題はありません。";
  return "まちがいノートに問題がありません。まちがえた問題がまだないか、すべて覚えました。";
}

std::int32_t problemsAvailable(const SheetOrder& order) {
  TForm1 form;
  sheetKind(order.kind).makeList(form, order);
  return form.Tables.ProblemCount;
}

void printKind(TForm1& f, const SheetKindRow& kind, const SheetOrder& order) {
  const bool own = !kind.preset;
  // A preset sets its count first, as its button does: a layout that fails
  // for want of a printer leaves it set.
  if (!own) f.Sheet.PrintCount = kind.count;
  kind.makeList(f, order);
  const std::int32_t count =
      std::min(own ? order.count.value_or(kind.count) : kind.count, f.Tables.ProblemCount);
  const worksheet::LayoutInputs layout = own ? order.layout.value_or(kind.layout) : kind.layout;
  setSpinEdits(f, layout);
  f.Button1Click(nullptr);
  // A preset prints its one page as the panel does; a sheet of one's own
  // goes on over as many pages as its count needs, each question page with
  // its answer page.
  const std::int32_t perPage = own ? problemsPerPage(f, layout) : count;
  std::int32_t printed = 0;
  do {
    f.Sheet.PrintCount = std::min(perPage, count - printed);
    (f.*kind.print)(nullptr);
    printed += f.Sheet.PrintCount;
    if (printed < count) {
      nextPageToTop(f.Tables.Problems, count, perPage);
      nextPageToTop(f.Tables.HardProblems, count, perPage);
    }
  } while (printed < count);
}

}  // namespace app
