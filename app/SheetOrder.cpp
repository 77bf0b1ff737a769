// A worksheet order applied to the hidden panel: boxes first, then the same
// chain of clicks a preset runs, with the order's rows, count and layout in
// place of the preset's.
#include "app/SheetOrder.h"

#include <algorithm>

#include "app/Form1.h"

namespace app {
namespace {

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

void clickPreset(TForm1& f, SheetKind kind) {
  switch (kind) {
    case SheetKind::Even90:
      return f.Button9Click(nullptr);
    case SheetKind::Remainder100:
      return f.Button7Click(nullptr);
    case SheetKind::Hard100:
      return f.Button10Click(nullptr);
    default:
      return f.Button4Click(nullptr);
  }
}

// List builder and shuffle of a custom sheet.
void buildAndShuffle(TForm1& f, const SheetOrder& order) {
  switch (order.kind) {
    case SheetKind::Times:
      setRowBoxes(f, order.rows);
      if (order.noZero)
        f.Button12Click(nullptr);
      else
        f.Button5Click(nullptr);
      return f.Button6Click(nullptr);
    case SheetKind::Even:
      f.Button27Click(nullptr);
      return f.Button6Click(nullptr);
    case SheetKind::Remainder:
      f.Button13Click(nullptr);
      return f.Button6Click(nullptr);
    default:
      f.Button14Click(nullptr);
      return f.Button16Click(nullptr);
  }
}

void clickPrint(TForm1& f, SheetKind kind) {
  switch (kind) {
    case SheetKind::Times:
      return f.Button2Click(nullptr);
    case SheetKind::Hard:
      return f.Button15Click(nullptr);
    default:
      return f.Button11Click(nullptr);
  }
}

}  // namespace

void SheetOrder::applyTo(TForm1& f) const {
  if (seed) {
    f.Rng.clock = [value = *seed] { return value; };
  } else {
    f.Rng.clock = nullptr;
  }
  f.CheckBox12.SetChecked(nameField);
  f.CheckBox13.SetChecked(answers);
  if (isPreset()) return clickPreset(f, kind);

  buildAndShuffle(f, *this);
  f.Sheet.PrintCount = std::min(count.value_or(defaultCount(kind)), f.Tables.ProblemCount);
  setSpinEdits(f, layout.value_or(defaultLayout(kind)));
  f.Button1Click(nullptr);
  clickPrint(f, kind);
}

std::string printOrder(const SheetOrder& order, vcl::TPrinterBackend& printer,
                       const std::function<void()>& finish) {
  TForm1 form;
  std::string failure;
  form.OnError = [&failure](const std::string& message) { failure = message; };
  form.Printer.SetBackend(&printer);
  form.Dispatch([&] {
    order.applyTo(form);
    if (finish) finish();
  });
  form.Printer.SetBackend(nullptr);
  return failure;
}

std::int32_t problemsOnSheet(const SheetOrder& order) {
  if (order.isPreset()) return defaultCount(order.kind);
  TForm1 form;
  form.Dispatch([&] { buildAndShuffle(form, order); });
  return std::min(order.count.value_or(defaultCount(order.kind)), form.Tables.ProblemCount);
}

std::string_view sheetName(SheetKind kind) {
  switch (kind) {
    case SheetKind::Even90:
      return "even90";
    case SheetKind::Remainder100:
      return "remainder100";
    case SheetKind::Hard100:
      return "hard100";
    case SheetKind::Times81:
      return "times81";
    case SheetKind::Times:
      return "times";
    case SheetKind::Even:
      return "even";
    case SheetKind::Remainder:
      return "remainder";
    case SheetKind::Hard:
      return "hard";
  }
  return "";
}

std::int32_t defaultCount(SheetKind kind) {
  switch (kind) {
    case SheetKind::Even90:
    case SheetKind::Even:
      return 90;
    case SheetKind::Times81:
    case SheetKind::Times:
      return 81;
    default:
      return 100;
  }
}

worksheet::LayoutInputs defaultLayout(SheetKind kind) {
  switch (kind) {
    case SheetKind::Even90:
    case SheetKind::Even:
      return {22, 4, 1, 7};
    case SheetKind::Times81:
    case SheetKind::Times:
      return {21, 4, 1, 6};
    default:
      return {25, 4, 1, 8};
  }
}

}  // namespace app
