// A worksheet order applied to the hidden panel: name field and answer
// boxes, then the kind's chain of clicks, with the order's rows, count and
// layout for a sheet of one's own.
#include "app/SheetOrder.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "app/AnswerPages.h"
#include "app/Form1.h"

namespace app {

void SheetOrder::applyTo(TForm1& f) const {
  if (seed) {
    // A fixed seed makes every clock reading the shuffles take the same value, so a sheet repeats.
    // Clearing it returns the shuffles to the real clock.
    f.Rng.clock = [value = *seed] { return value; };
  } else {
    f.Rng.clock = nullptr;
  }
  f.CheckBox12.SetChecked(nameField);
  f.CheckBox13.SetChecked(answers);
  // The boxes are set before printKind, so the list and print routines it clicks through see them.
  printKind(f, sheetKind(kind), *this);
}

worksheet::PageDesign designOf(const SheetOrder& order) {
  worksheet::PageDesign design;
  design.header.title = order.title.value_or(std::string(sheetKind(order.kind).title));
  // A date given as an empty string stays empty; only a missing date becomes today.
  design.header.date = order.date.value_or(todayText());
  design.header.classFields = order.classFields;
  design.header.name = order.nameField;
  design.header.scoreOutOf = order.score;
  design.size = order.size;
  return design;
}

worksheet::LayoutInputs layoutOf(const SheetOrder& order, const worksheet::PageArea& page) {
  const SheetKindRow& kind = sheetKind(order.kind);
  const worksheet::LayoutInputs own =
      order.isPreset() ? kind.layout : order.layout.value_or(kind.layout);
  const worksheet::PageDesign design = designOf(order);
  // --per-page wins over a given layout. A given layout is used as it stands. Otherwise the print
  // size scales the kind's layout.
  if (order.perPage) return worksheet::layoutForPerPage(*order.perPage, own, design, page);
  if (order.layout) return own;
  return worksheet::layoutForSize(own, design, page);
}

std::int32_t countAskedFor(const SheetOrder& order) {
  const SheetKindRow& kind = sheetKind(order.kind);
  // A whole-list kind asks for the largest int32, so a later min with the list's size caps it to
  // the list.
  const std::int32_t whole = kind.count > 0 ? kind.count : std::numeric_limits<std::int32_t>::max();
  return kind.preset ? kind.count : order.count.value_or(whole);
}

std::string todayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If local time cannot be read, the date is empty rather than wrong. tm_year counts from 1900
  // and tm_mon from 0.
  if (!localtime_r(&now, &local)) return {};
  return std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) + "月" +
         std::to_string(local.tm_mday) + "日";
}

namespace {

// One copy on a fresh hidden form; the panel's message when it fails.
std::string printCopy(const SheetOrder& order, std::int32_t copy, vcl::TPrinterBackend& printer,
                      const std::function<void()>& finish) {
  TForm1 form;
  std::string failure;
  form.OnError = [&failure](const std::string& message) { failure = message; };
  form.Printer.SetBackend(&printer);
  // Copy numbers are printed only on a class set; a single copy gets 0.
  form.Sheet.CopyNumber = order.copies > 1 ? copy : 0;
  SheetOrder own = order;
  // Each copy gets its own repeatable order. For example, seed 7 gives copy 3 the seed 9; the
  // unsigned addition wraps past the top.
  if (order.seed) own.seed = *order.seed + static_cast<std::uint32_t>(copy - 1);
  form.Dispatch([&] {
    own.applyTo(form);
    if (finish) finish();
  });
  // Detaches the caller's printer before the form goes out of scope.
  form.Printer.SetBackend(nullptr);
  return failure;
}

}  // namespace

std::string printOrder(const SheetOrder& order, vcl::TPrinterBackend& printer,
                       const std::function<void()>& finish, vcl::TPrinterBackend* answersTo) {
  AnswerPages pages(printer, answersTo);
  // A copies value of 0 or less still prints one copy.
  const std::int32_t copies = std::max(order.copies, 1);
  for (std::int32_t copy = 1; copy <= copies; ++copy) {
    const bool last = copy == copies;
    // The kept answers follow the last question page in the same event.
    const std::function<void()> afterLast = [&] {
      pages.printKeptAnswers();
      if (finish) finish();
    };
    // Only the last copy carries the kept answers and finish. A failed copy returns at once, so
    // later copies and the kept answers are not printed.
    std::string failure = printCopy(order, copy, pages, last ? afterLast : nullptr);
    if (!failure.empty()) return failure;
  }
  return {};
}

}  // namespace app
