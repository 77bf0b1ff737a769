#include "app/SheetKinds.h"

#include <algorithm>

#include "app/Form1.h"
#include "app/SheetOrder.h"
#include "core/ProblemLists.h"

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
};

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

std::int32_t problemsAvailable(const SheetOrder& order) {
  TForm1 form;
  sheetKind(order.kind).makeList(form, order);
  return form.Tables.ProblemCount;
}

void printKind(TForm1& f, const SheetKindRow& kind, const SheetOrder& order) {
  const bool own = !kind.preset;
  kind.makeList(f, order);
  const std::int32_t count = own ? order.count.value_or(kind.count) : kind.count;
  f.Sheet.PrintCount = std::min(count, f.Tables.ProblemCount);
  setSpinEdits(f, own ? order.layout.value_or(kind.layout) : kind.layout);
  f.Button1Click(nullptr);
  (f.*kind.print)(nullptr);
}

}  // namespace app
