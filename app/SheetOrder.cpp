// A worksheet order applied to the hidden panel: name field and answer
// boxes, then the kind's chain of clicks, with the order's rows, count and
// layout for a sheet of one's own.
#include "app/SheetOrder.h"

#include <algorithm>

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

namespace {

// One copy on a fresh hidden form; the panel's message when it fails.
std::string printCopy(const SheetOrder& order, std::int32_t copy, vcl::TPrinterBackend& printer,
                      const std::function<void()>& finish) {
  TForm1 form;
  std::string failure;
  form.OnError = [&failure](const std::string& message) { failure = message; };
  form.Printer.SetBackend(&printer);
  form.Sheet.CopyNumber = order.copies > 1 ? copy : 0;
  SheetOrder own = order;
  if (order.seed) own.seed = *order.seed + static_cast<std::uint32_t>(copy - 1);
  form.Dispatch([&] {
    own.applyTo(form);
    if (finish) finish();
  });
  form.Printer.SetBackend(nullptr);
  return failure;
}

}  // namespace

std::string printOrder(const SheetOrder& order, vcl::TPrinterBackend& printer,
                       const std::function<void()>& finish) {
  const std::int32_t copies = std::max(order.copies, 1);
  for (std::int32_t copy = 1; copy <= copies; ++copy) {
    const bool last = copy == copies;
    std::string failure = printCopy(order, copy, printer, last ? finish : nullptr);
    if (!failure.empty()) return failure;
  }
  return {};
}

}  // namespace app
