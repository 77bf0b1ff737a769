// A worksheet order applied to the hidden panel: name field and answer
// boxes, then the kind's chain of clicks, with the order's rows, count and
// layout for a sheet of one's own.
#include "app/SheetOrder.h"

#include "app/Form1.h"

namespace app {

void SheetOrder::applyTo(TForm1& f) const {
  if (seed) {
    f.Rng.clock = [value = *seed] { return value; };
  } else {
    f.Rng.clock = nullptr;
  }
  f.CheckBox12.SetChecked(nameField);
  f.CheckBox13.SetChecked(answers);
  printKind(f, sheetKind(kind), *this);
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

}  // namespace app
