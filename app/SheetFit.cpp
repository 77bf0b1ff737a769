#include "app/SheetFit.h"

#include <algorithm>
#include <limits>

#include "vcl/Exceptions.h"
#include "vcl/Printers.h"
#include "worksheet/SheetPage.h"

namespace app {
namespace {

// Digits smaller than this are too small for a pupil to read.
constexpr std::int32_t MinDigitPoints = 6;

std::int64_t pixelsOfPoints(std::int32_t points, const PageSize& page) {
  return static_cast<std::int64_t>(points) * page.pixelsPerInch / 72;
}

}  // namespace

std::int32_t problemsLayoutHolds(const worksheet::LayoutInputs& in, const PageSize& page) {
  if (in.RowsPerPage < 1 || in.ColumnsPerPage < 1 || in.CharsDown < 1 || in.CharsAcross < 1)
    return 0;
  worksheet::PageGrid grid;
  try {
    grid = worksheet::computeGrid(in, page.width, page.height);
  } catch (const vcl::Exception&) {
    return 0;  // beyond the page's arithmetic: nothing prints
  }
  // The digits as the sheet prints them: the grid's height, at most the cap.
  const std::int64_t digit =
      std::min<std::int64_t>(grid.FontHeight, pixelsOfPoints(worksheet::MaxDigitPoints, page));
  if (digit < pixelsOfPoints(MinDigitPoints, page) || grid.RowPitch < digit) return 0;
  // Row r stands at TopMargin + r × RowPitch; it fits when its digits end on the page.
  const std::int64_t room = static_cast<std::int64_t>(page.height) - grid.TopMargin - digit;
  if (room < 0) return 0;
  const std::int64_t rows = room / grid.RowPitch + 1;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(rows * in.ColumnsPerPage, std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::string> sheetRefusal(const SheetOrder& order, const PageSize& page) {
  // The presets are laid out to fit their own page.
  if (order.isPreset()) return std::nullopt;
  if (auto empty = emptyNotebook(order)) return empty;
  const SheetKindRow& kind = sheetKind(order.kind);
  const worksheet::LayoutInputs layout = order.layout.value_or(kind.layout);
  // A problem needs the cells across its preset gives it: the numbers, the
  // signs and the answer's room; fewer run into the next column.
  const std::int32_t cells = kind.layout.CharsAcross;
  if (layout.CharsAcross >= 1 && layout.CharsAcross < cells)
    return "横文字数(YO) が " + std::to_string(layout.CharsAcross) +
           " では、式と答えを書くところが１つの問題に入りません。横文字数を " +
           std::to_string(cells) + " 以上にしてください。";
  const std::int32_t holds = problemsLayoutHolds(layout, page);
  if (holds == 0)
    return "このレイアウトでは問題が１つも入りません。数を１以上にして、数字が読める大きさにしてく"
           "ださい。";
  // More problems than a page holds go on over further pages.
  return std::nullopt;
}

std::optional<std::string> sheetRefusal(const SheetOrder& order, vcl::TPrinterBackend& printer) {
  if (order.isPreset()) return std::nullopt;
  return sheetRefusal(order, {printer.pageWidth(), printer.pageHeight(), printer.pixelsPerInchY()});
}

}  // namespace app
