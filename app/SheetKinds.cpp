#include "app/SheetKinds.h"

#include <algorithm>
#include <vector>

#include "app/Form1.h"
#include "app/SheetFit.h"
#include "app/SheetOrder.h"
#include "core/ProblemLists.h"
#include "core/Shuffle.h"
#include "worksheet/ProductSheet.h"

namespace app {
namespace {

// As a teacher counts them: the rows printed. The even preset's 90
// problems fill 23 rows of 4.
constexpr worksheet::LayoutInputs EvenLayout{23, 4, 1, 7};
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

void divisions(TForm1& f) { f.Button11Click(nullptr); }
void hardDivisions(TForm1& f) { f.Button15Click(nullptr); }
void fillIn(TForm1& f) { f.Button2Click(nullptr); }
void products(TForm1& f) {
  worksheet::printProductSheets({f.Printer, f.Sheet, f.CheckBox12, f.CheckBox13},
                                f.Tables.Problems);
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

// kind, name, caption, preset, own, title, count (0: the whole list),
// layout, list, print routine, chooses rows, help, notebook, the panel's rows
// clang-format off
constexpr SheetKindRow Kinds[] = {
    {SheetKind::Even90, "even90", "余りのないわり算９０題", true, SheetKind::Even,
     "余りのないわり算９０題", 90, EvenLayout, evenNinety, divisions, false, {}, false, 22},
    {SheetKind::Remainder100, "remainder100", "余りのあるわり算１００題", true,
     SheetKind::Remainder, "余りのあるわり算１００題", 100, LongLayout, remainders, divisions,
     false, {}},
    {SheetKind::Hard100, "hard100", "難しいのだけ１００題", true, SheetKind::Hard,
     "難しいのだけ１００題", 100, LongLayout, hardOnes, hardDivisions, false, {}},
    {SheetKind::Times81, "times81", "かけ算九九逆８１題", true, SheetKind::Times,
     "かけ算九九逆８１題", 81, TimesLayout, timesEightyOne, fillIn, false, {}},
    {SheetKind::Times, "times", "かけ算九九の穴うめ", false, SheetKind::Times,
     "かけ算九九の穴うめ", 0, TimesLayout, chosenTimes, fillIn, true,
     "--rows の段の九九の穴うめ（ふつうは 0 から 9 の段全部）。かける数は\n"
     "0 から 9、--no-zero なら 1 から 9（0 の段ものぞきます）。どの九九も\n"
     "１回ずつ。0 のある九九は 0 のほうが□になり、0 × 0 は入りません"},
    {SheetKind::Kuku, "kuku", "かけ算九九", false, SheetKind::Kuku, "かけ算九九", 0, TimesLayout,
     chosenTimes, products, true,
     "3 × 4 = □ の九九（答えを書く）。--rows と --no-zero は times と同じ"},
    // The preset's 90 divisions, each once, 0 ÷ n included.
    {SheetKind::Even, "even", "わりきれる", false, SheetKind::Even, "わり算（わりきれる）", 90,
     EvenLayout, evenNinety, divisions, false,
     "わりきれるわり算（全部で 90 題、0 ÷ n も入ります）"},
    {SheetKind::Remainder, "remainder", "あまりのある", false, SheetKind::Remainder,
     "わり算（あまりのある）", 100, LongLayout, remainders, divisions, false,
     "あまりのあるわり算（全部で 324 題）"},
    {SheetKind::Hard, "hard", "むずかしい", false, SheetKind::Hard, "わり算（むずかしい）", 100,
     LongLayout, hardOnes, hardDivisions, false, "むずかしい 100 題"},
    {SheetKind::Missed, "missed", "まちがえた問題", false, SheetKind::Missed, "まちがえた問題", 100,
     LongLayout, notebookFacts, divisions, false,
     "まちがいノートのわり算。復習の日が来たものが先です。--due は今日\n"
     "復習するものだけ、--since DATE は DATE（2026-12-01）から\n"
     "まちがえたものだけ。--record FILE はほかのコンピュータのきろく、\n"
     "--pupil NAME はその子どもか、受けもちのクラスの児童のきろく",
     true},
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

void printPreset(TForm1& f, const SheetKindRow& kind) {
  f.Sheet.PrintCount = kind.count;
  kind.makeList(f, {});
  worksheet::LayoutInputs layout = kind.layout;
  if (kind.panelRows > 0) layout.RowsPerPage = kind.panelRows;
  setSpinEdits(f, layout);
  f.Button1Click(nullptr);
  kind.print(f);
}

namespace {

// The design lives as long as the print; the form forgets it afterwards.
struct DesignInUse {
  DesignInUse(TForm1& f, const worksheet::PageDesign& design) : form(f) {
    form.Sheet.Design = &design;
  }
  ~DesignInUse() { form.Sheet.Design = nullptr; }
  TForm1& form;
};

}  // namespace

void printKind(TForm1& f, const SheetKindRow& kind, const SheetOrder& order) {
  // A preset sets its count first, as its button does.
  if (kind.preset) f.Sheet.PrintCount = kind.count;
  kind.makeList(f, order);
  const std::int32_t count = std::min(countAskedFor(order), f.Tables.ProblemCount);
  const worksheet::PageArea page{f.Printer.PageWidth(), f.Printer.PageHeight(),
                                 f.Printer.Backend()->pixelsPerInchY()};
  const worksheet::LayoutInputs layout = layoutOf(order, page);
  worksheet::PageDesign design = designOf(order);
  const DesignInUse inUse(f, design);
  setSpinEdits(f, layout);
  f.Button1Click(nullptr);
  // A layout that holds nothing has been refused before; here it prints
  // everything on one page, as the panel would.
  const std::int64_t holds = static_cast<std::int64_t>(layout.RowsPerPage) * layout.ColumnsPerPage;
  const std::int32_t perPage =
      holds >= 1 ? static_cast<std::int32_t>(std::min<std::int64_t>(holds, count)) : count;
  design.pages = perPage > 0 ? (count + perPage - 1) / perPage : 1;
  std::int32_t printed = 0;
  do {
    design.page = design.pages > 1 ? printed / perPage + 1 : 0;
    f.Sheet.PrintCount = std::min(perPage, count - printed);
    design.problems = f.Sheet.PrintCount;
    kind.print(f);
    printed += f.Sheet.PrintCount;
    if (printed < count) {
      nextPageToTop(f.Tables.Problems, count, perPage);
      nextPageToTop(f.Tables.HardProblems, count, perPage);
    }
  } while (printed < count);
}

}  // namespace app
