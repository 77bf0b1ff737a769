/*
 * Lays out and decorates a teacher's designed page. Small helpers derive the header, footer and
 * margins from the page height alone. designGrid turns the four layout inputs into a PageGrid
 * under that header. digitOf, the most…ThatFit functions and the layoutFor… functions answer the
 * panel's questions about a layout by running or inverting the same sums. drawHeader and
 * drawFooter draw with the same font sizes, so their text lands in the margins designGrid leaves.
 * Sums that can overflow or divide by zero use the checked helpers, and gridDigit and digitOf turn
 * the raised exceptions into 0.
 */
#include "worksheet/PageDesign.h"

#include <algorithm>

#include "vcl/Exceptions.h"
#include "vcl/FontNames.h"
#include "worksheet/CheckedInt.h"

namespace worksheet {
namespace {

using namespace checked;

// The header's letters: about 18 points on A4, whatever the layout.
std::int32_t headerFont(std::int32_t pageHeight) { return pageHeight / 44; }
// About 1.9 header letters from line to line; problemsTop counts one such pitch per header line,
// and drawHeader steps y by the same value.
std::int32_t headerLinePitch(std::int32_t pageHeight) { return headerFont(pageHeight) * 19 / 10; }
std::int32_t footerFont(std::int32_t pageHeight) { return pageHeight / 60; }
// Room under the last row for the footer.
std::int32_t bottomMargin(std::int32_t pageHeight) { return pageHeight / 30; }

// The first line holds the title and date, the second the class, name and score fields. The
// default header, with its name field, gives 1, and only a header with every field off gives 0.
int headerLines(const SheetHeader& h) {
  const bool first = !h.title.empty() || !h.date.empty();
  const bool second = h.classFields || h.name || h.scoreOutOf != 0;
  return (first ? 1 : 0) + (second ? 1 : 0);
}

// A text's width in a font `height` high: wide letters a cell, ASCII half.
std::int32_t textWidth(std::string_view text, std::int32_t height) {
  // Counts UTF-8 by bytes: ASCII adds half the height, a lead byte of 0xC0 or more adds a whole
  // height, and continuation bytes add nothing, so each multibyte character counts once. Example:
  // "No.3" at height 30 is 4 × 15 = 60.
  std::int64_t width = 0;
  for (unsigned char byte : text) {
    if (byte < 0x80) width += height / 2;
    if (byte >= 0xC0) width += height;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(width, 1 << 30));
}

void text(vcl::TCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t height,
          const std::string& words) {
  canvas.Font.SetName(vcl::FontGothic);
  canvas.Font.SetHeight(height);
  canvas.TextOut(x, y, words);
}

// Half a line between rows: a pupil writes beside the digits, not over the
// next row.
std::int32_t cellHeightOf(std::int32_t rowPitch, std::int32_t lines) {
  // This is rowPitch / (lines + ½) in whole numbers: rowPitch 300 with 2 lines gives 600 / 5 =
  // 120, leaving 60 pixels, half a cell, free under the problem.
  return div(mul(rowPitch, 2), add(mul(lines, 2), 1));
}

std::int32_t usableHeight(const SheetHeader& header, std::int32_t pageHeight) {
  return sub(sub(pageHeight, problemsTop(header, pageHeight)), bottomMargin(pageHeight));
}

// The grid's own digit, before the print size caps it; 0 for a layout that
// cannot be computed.
std::int32_t gridDigit(const LayoutInputs& in, const PageDesign& design, const PageArea& page) {
  // Inputs below 1 are answered here with 0 rather than left to the checked division.
  if (in.RowsPerPage < 1 || in.ColumnsPerPage < 1 || in.CharsDown < 1 || in.CharsAcross < 1)
    return 0;
  try {
    // A resolution of 0 makes designGrid skip its print-size cap, so the XLarge size plays no part
    // and layouts are compared by their own digit.
    const PageGrid g =
        designGrid(in, {design.header, PrintSize::XLarge}, {page.width, page.height, 0});
    return std::max(g.FontHeight, 0);
  } catch (const vcl::Exception&) {
    return 0;
  }
}

}  // namespace

const PrintSizeRow& printSize(PrintSize size) {
  for (const PrintSizeRow& row : PrintSizes)
    if (row.size == size) return row;
  // A value matching no row falls back to the first row, Normal.
  return PrintSizes[0];
}

std::optional<PrintSize> printSizeNamed(std::string_view name) {
  for (const PrintSizeRow& row : PrintSizes)
    if (row.name == name) return row.size;
  // Names must match exactly; an unknown word gives nullopt.
  return std::nullopt;
}

std::int32_t pixelsOfPoints(std::int32_t points, const PageArea& page) {
  // Widened to 64 bits before multiplying, then truncated: 20 points at 600 pixels per inch give
  // 12000 / 72 = 166.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(points) * page.pixelsPerInch / 72);
}

std::int32_t problemsTop(const SheetHeader& header, std::int32_t pageHeight) {
  const int lines = headerLines(header);
  // Without a header the problems start a twentieth of the page down. With one, half a letter
  // above, one pitch per line and half a letter below: a page 6600 high has letters of 150 and a
  // pitch of 285, so two lines give 75 + 570 + 75 = 720.
  if (lines == 0) return pageHeight / 20;
  return headerFont(pageHeight) / 2 + lines * headerLinePitch(pageHeight) +
         headerFont(pageHeight) / 2;
}

PageGrid designGrid(const LayoutInputs& in, const PageDesign& design, const PageArea& page) {
  PageGrid g;
  g.TopMargin = problemsTop(design.header, page.height);
  g.BottomMargin = bottomMargin(page.height);
  // The rows share the usable height evenly, so exactly RowsPerPage rows fit; RowsPerPage 0 raises
  // through div.
  g.RowPitch = div(usableHeight(design.header, page.height), in.RowsPerPage);
  g.CellHeight = cellHeightOf(g.RowPitch, in.CharsDown);
  // Two spare cells across the page beyond the problems' own cells.
  g.CellWidth = div(page.width, add(mul(in.ColumnsPerPage, in.CharsAcross), 2));
  g.ColumnPitch = div(page.width, in.ColumnsPerPage);
  g.FontHeight = std::min(g.CellHeight, g.CellWidth);
  // Without a resolution there is no size to cap at.
  if (page.pixelsPerInch > 0)
    g.FontHeight = std::min(g.FontHeight, pixelsOfPoints(printSize(design.size).digitPoints, page));
  return g;
}

DigitFit digitOf(const LayoutInputs& in, const PageDesign& design, const PageArea& page) {
  if (in.RowsPerPage < 1 || in.ColumnsPerPage < 1 || in.CharsDown < 1 || in.CharsAcross < 1)
    return {};
  try {
    const PageGrid g = designGrid(in, design, page);
    // byHeight is true only when the cell height is strictly the smaller; a tie counts as limited
    // by width.
    return {std::max(g.FontHeight, 0), g.CellHeight < g.CellWidth};
  } catch (const vcl::Exception&) {
    return {};
  }
}

std::int32_t mostRowsThatFit(const LayoutInputs& in, const PageDesign& design,
                             const PageArea& page) {
  // Inverts cellHeightOf: the cell usable·2 / (rows·(2L+1)) stays at least `least` while rows ≤
  // usable·2 / ((2L+1)·least). Example: usable 5000, one line, 10 points at 600 ppi = 83, so 10000
  // / 249 = 40 rows. The result is capped at 999.
  const std::int64_t least = pixelsOfPoints(MinDigitPoints, page);
  const std::int64_t usable = usableHeight(design.header, page.height);
  const std::int64_t lines = std::max(in.CharsDown, 1);
  if (least <= 0 || usable <= 0) return 0;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(usable * 2 / ((2 * lines + 1) * least), 999));
}

std::int32_t mostColumnsThatFit(const LayoutInputs& in, const PageDesign& /*design*/,
                                const PageArea& page) {
  // Counts the cells of MinDigitPoints that fit across, takes away the two spare cells and divides
  // by the problem's cells; a narrow page clamps to 0, and the design is not read.
  const std::int64_t least = pixelsOfPoints(MinDigitPoints, page);
  const std::int64_t cells = std::max(in.CharsAcross, 1);
  if (least <= 0) return 0;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>((page.width / least - 2) / cells, 0, 999));
}

LayoutInputs layoutForSize(const LayoutInputs& start, const PageDesign& design,
                           const PageArea& page) {
  // Normal keeps the given layout, and so does a resolution that gives no pixels.
  if (design.size == PrintSize::Normal) return start;
  const std::int64_t digit = pixelsOfPoints(printSize(design.size).digitPoints, page);
  const std::int64_t cells = std::max(start.CharsAcross, 1);
  const std::int64_t lines = std::max(start.CharsDown, 1);
  if (digit <= 0) return start;
  // Columns example: a page 4800 wide at a digit of 250 holds 48000 / 2250 = 21 cells; less 2
  // leaves 19, which for 4 cells per problem gives 4 columns. Rows and columns stay between 1 and
  // start's values.
  LayoutInputs out = start;
  // Columns whose cells come within a tenth of the size's digits: a
  // column more is worth digits a little smaller.
  out.ColumnsPerPage = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      (page.width * 10 / (digit * 9) - 2) / cells, 1, start.ColumnsPerPage));
  // The panel's presets leave about 1.8 digits from row to row; so does this.
  const std::int64_t pitch = digit * (2 * lines + 1) * 6 / 10;
  const std::int64_t usable = usableHeight(design.header, page.height);
  // Example: 30 points at 600 ppi is 250 pixels; with one line the pitch is 250 × 3 × 6 / 10 =
  // 450, so cellHeightOf gives 900 / 3 = 300, 1.2 digits.
  out.RowsPerPage = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      usable / std::max<std::int64_t>(pitch, 1), 1, std::max(start.RowsPerPage, 1)));
  return out;
}

LayoutInputs layoutForPerPage(std::int32_t perPage, const LayoutInputs& start,
                              const PageDesign& design, const PageArea& page) {
  LayoutInputs best = start;
  std::int32_t bestDigit = -1;
  // Tries each column count up to perPage, at most 40, with just enough rows: 10 problems in 3
  // columns take (10 + 2) / 3 = 4 rows. Only a strictly larger digit replaces the best, so a tie
  // keeps fewer columns. Because bestDigit starts at −1, even a digit of 0 replaces start, and a
  // perPage below 1 returns start.
  for (std::int32_t columns = 1; columns <= std::min(perPage, 40); ++columns) {
    const LayoutInputs tried{(perPage + columns - 1) / columns, columns, start.CharsDown,
                             start.CharsAcross};
    const std::int32_t digit = gridDigit(tried, design, page);
    if (digit > bestDigit) {
      best = tried;
      bestDigit = digit;
    }
  }
  return best;
}

void drawHeader(vcl::TCanvas& canvas, const PageDesign& design, const PageArea& page,
                bool answers) {
  const SheetHeader& h = design.header;
  const std::int32_t f = headerFont(page.height);
  std::int32_t y = f / 2;
  if (!h.title.empty() || !h.date.empty()) {
    if (!h.title.empty()) text(canvas, 0, y, f, h.title);
    // 「こたえ」 follows the title after a gap of one letter, or starts the line when there is no
    // title.
    if (answers) text(canvas, h.title.empty() ? 0 : textWidth(h.title, f) + f, y, f, "こたえ");
    // The date ends half a letter from the right edge.
    if (!h.date.empty()) text(canvas, page.width - textWidth(h.date, f) - f / 2, y, f, h.date);
    y += headerLinePitch(page.height);
  } else if (answers) {
    text(canvas, 0, y, f, "こたえ");
  }
  // An answer sheet stops after the first line.
  if (answers) return;

  std::int32_t x = 0;
  if (h.classFields) {
    text(canvas, x, y, f, "　　年　　組　　番");
    // The class fields take ten letters' width, and the name starts after them.
    x += 10 * f;
  }
  // The score label, box and "／N" take the last ten letters of the line.
  const std::int32_t scoreLeft = page.width - 10 * f;
  if (h.name) {
    text(canvas, x, y, f, "名前");
    // The underline runs from just past 「名前」 to one letter before the score area, or to half a
    // letter from the edge without one.
    const std::int32_t lineEnd = h.scoreOutOf != 0 ? scoreLeft - f : page.width - f / 2;
    canvas.MoveTo(x + 2 * f + f / 4, y + f + f / 8);
    canvas.LineTo(lineEnd, y + f + f / 8);
  }
  if (h.scoreOutOf != 0) {
    // A negative scoreOutOf, as with the header's −1, scores out of the page's problems.
    const std::int32_t outOf = h.scoreOutOf > 0 ? h.scoreOutOf : design.problems;
    text(canvas, scoreLeft, y, f, "点数");
    // The box spans from 2¼ to 6 letters into the score area and reaches a third of a letter above
    // and below the text.
    canvas.Rectangle(scoreLeft + 2 * f + f / 4, y - f / 3, scoreLeft + 6 * f, y + f + f / 3);
    text(canvas, scoreLeft + 6 * f + f / 4, y, f, "／" + std::to_string(outOf));
  }
}

void drawFooter(vcl::TCanvas& canvas, const PageDesign& design, const PageArea& page,
                std::int32_t copyNumber) {
  std::string words;
  // The copy number appears only for a class set and k/n only when a copy has several pages, with
  // a full-width space between them; with neither, nothing is drawn.
  if (copyNumber > 0) words = "No." + std::to_string(copyNumber);
  if (design.pages > 1) {
    if (!words.empty()) words += "　";
    words += std::to_string(design.page) + "/" + std::to_string(design.pages);
  }
  if (words.empty()) return;
  const std::int32_t f = footerFont(page.height);
  // Right-aligned, with its top a fortieth of the page above the bottom, inside the thirtieth that
  // bottomMargin keeps free.
  text(canvas, page.width - textWidth(words, f) - f / 2, page.height - f - f / 2, f, words);
}

}  // namespace worksheet
