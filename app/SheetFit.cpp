/*
 * Decides whether an order can be printed whole and readable, and if not, returns one message
 * naming the number to change. sheetRefusal runs its checks in a fixed order and stops at the
 * first that fails: an empty notebook, a count past the list, a layout number below 1, too few
 * cells across, then digits too small. The digit check lays the page out again through the
 * worksheet layout functions to find the largest count, rows or columns that would still fit. The
 * printer overload only reads the page from the printer and hands it on.
 */
#include "app/SheetFit.h"

#include "vcl/Printers.h"

namespace app {
namespace {

using worksheet::LayoutInputs;

// The window's and the command's names of the four numbers.
constexpr const char* RowsName = "行数(G)";
constexpr const char* ColumnsName = "列数(L)";
constexpr const char* LinesName = "縦文字数(TA)";
constexpr const char* CellsName = "横文字数(YO)";

std::string number(std::int32_t n) { return std::to_string(n); }

// "約 2.1 mm": the digits' height as a ruler shows it.
std::string millimetres(std::int32_t pixels, const PageSize& page) {
  // 25.4 mm to the inch gives tenths of a millimetre. For example, 24 pixels at 300 per inch gives
  // 6096 / 300 = 20, shown as "約 2.0 mm". The 64-bit product keeps a large pixel count from
  // overflowing.
  const std::int64_t tenths = static_cast<std::int64_t>(pixels) * 254 / page.pixelsPerInch;
  return "約 " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " mm";
}

std::optional<std::string> belowOne(const LayoutInputs& in) {
  const std::pair<const char*, std::int32_t> numbers[] = {{RowsName, in.RowsPerPage},
                                                          {ColumnsName, in.ColumnsPerPage},
                                                          {LinesName, in.CharsDown},
                                                          {CellsName, in.CharsAcross}};
  // Checked in the order rows, columns, lines, cells, so only the first number below 1 is named,
  // even when several are.
  for (const auto& [name, value] : numbers)
    if (value < 1)
      return std::string(name) + " が " + number(value) + " では問題が１つも入りません。" + name +
             " を 1 以上にしてください。";
  return std::nullopt;
}

std::optional<std::string> tooSmall(const SheetOrder& order, const LayoutInputs& in,
                                    const PageSize& page) {
  const worksheet::PageDesign design = designOf(order);
  const worksheet::DigitFit fit = worksheet::digitOf(in, design, page);
  // The limit is a point size turned into pixels for this page's resolution, so the same order can
  // pass on one printer and fail on another.
  if (fit.digit >= worksheet::pixelsOfPoints(worksheet::MinDigitPoints, page)) return std::nullopt;
  const std::string size = "数字が" + millimetres(fit.digit, page) + " で、小さすぎて書けません。";
  if (order.perPage) {
    // Counts down one at a time from the requested per-page number, laying the page out again each
    // time, and stops at 1 even if 1 is still too small.
    std::int32_t fits = *order.perPage;
    while (fits > 1 &&
           worksheet::digitOf(worksheet::layoutForPerPage(fits, in, design, page), design, page)
                   .digit < worksheet::pixelsOfPoints(worksheet::MinDigitPoints, page))
      --fits;
    return "1 ページに " + number(*order.perPage) + " 題では" + size + "1 ページの問題数を " +
           number(fits) + " 以下にしてください。";
  }
  // When the digit size is limited by height, rows are the number to suggest; otherwise it is
  // limited by width and columns are.
  if (fit.byHeight) {
    const std::int32_t rows = worksheet::mostRowsThatFit(in, design, page);
    // Not even one row fits, so the lines down within a problem must shrink instead.
    if (rows < 1) return size + LinesName + " を減らしてください。";
    return std::string(RowsName) + " が " + number(in.RowsPerPage) + " では" + size + RowsName +
           " を " + number(rows) + " 以下にしてください。";
  }
  const std::int32_t columns = worksheet::mostColumnsThatFit(in, design, page);
  if (columns < 1) return size + CellsName + " を減らしてください。";
  return std::string(ColumnsName) + " が " + number(in.ColumnsPerPage) + " では" + size +
         ColumnsName + " を " + number(columns) + " 以下にしてください。";
}

}  // namespace

std::optional<std::int32_t> countBeyondList(const SheetOrder& order) {
  // Presets print their fixed count, and an order without a count takes the whole list, so neither
  // can ask for too many.
  if (order.isPreset() || !order.count) return std::nullopt;
  const std::int32_t available = problemsAvailable(order);
  // For example, a count of 120 against a list of 100 returns 100.
  if (*order.count <= available) return std::nullopt;
  return available;
}

std::optional<std::string> sheetRefusal(const SheetOrder& order, const PageSize& page) {
  // The notebook check comes first because an empty notebook would otherwise be reported as a
  // count past a list of 0.
  if (auto empty = emptyNotebook(order)) return empty;
  const SheetKindRow& kind = sheetKind(order.kind);
  if (const auto most = countBeyondList(order))
    return "問題数が " + number(*order.count) + " では多すぎます。「" + std::string(kind.caption) +
           "」の問題は " + number(*most) + " 題です。問題数を " + number(*most) +
           " 以下にしてください。";
  // The layout is the one the order would actually print with, after --per-page or the print size
  // has been applied.
  const LayoutInputs layout = layoutOf(order, page);
  if (auto why = belowOne(layout)) return why;
  // A problem needs the cells across its preset gives it: the numbers, the
  // signs and the answer's room; fewer run into the next column.
  const std::int32_t cells = kind.layout.CharsAcross;
  if (layout.CharsAcross < cells)
    return std::string(CellsName) + " が " + number(layout.CharsAcross) +
           " では、式と答えを書くところが１つの問題に入りません。" + CellsName + " を " +
           number(cells) + " 以上にしてください。";
  // More problems than a page holds go on over further pages.
  return tooSmall(order, layout, page);
}

std::optional<std::string> sheetRefusal(const SheetOrder& order, vcl::TPrinterBackend& printer) {
  // The vertical resolution serves for the whole page, and also for the millimetre and point
  // conversions above.
  return sheetRefusal(order, {printer.pageWidth(), printer.pageHeight(), printer.pixelsPerInchY()});
}

}  // namespace app
