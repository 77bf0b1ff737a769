// The page of a teacher's sheet: a header (title, date, 年・組・番, name,
// score box) across the top, exactly the rows and columns asked for under it,
// digits as large as the print size allows, and a footer with the page
// number. The panel's own sheets have none of this; a form whose worksheet
// state carries a design lays out and prints its pages this way instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/Canvas.h"
#include "worksheet/PageLayout.h"

namespace worksheet {

enum class PrintSize { Normal, Large, XLarge };

// One row per size: the word the command line takes, the caption the window
// lists, and the largest digits it prints. Normal is the panel's cap; the
// larger sizes also choose a layout whose cells reach their digits.
struct PrintSizeRow {
  PrintSize size;
  std::string_view name;
  std::string_view caption;
  std::int32_t digitPoints;
};
inline constexpr PrintSizeRow PrintSizes[] = {
    {PrintSize::Normal, "normal", "標準", 20},
    {PrintSize::Large, "large", "大きい", 22},
    {PrintSize::XLarge, "x-large", "とても大きい", 30},
};
const PrintSizeRow& printSize(PrintSize size);
std::optional<PrintSize> printSizeNamed(std::string_view name);

// Digits smaller than this, in points, are too small for a pupil to write
// an answer beside.
inline constexpr std::int32_t MinDigitPoints = 10;

struct SheetHeader {
  std::string title;         // empty: none
  std::string date;          // empty: none
  bool classFields = false;  // 年・組・番
  bool name = true;          // 名前
  // A score box out of this many points; 0 for none, -1 out of the page's
  // problems.
  std::int32_t scoreOutOf = 0;
};

struct PageDesign {
  SheetHeader header;
  PrintSize size = PrintSize::Normal;
  // Page k of n of one copy; 0 of 0 for a sheet of one page.
  std::int32_t page = 0, pages = 0;
  // Problems on the page being printed: what a score box is out of.
  std::int32_t problems = 0;
};

struct PageArea {
  std::int32_t width = 0;  // device pixels of the printable area
  std::int32_t height = 0;
  std::int32_t pixelsPerInch = 0;
};

// Where the problems start: under the header, or a twentieth of the page
// down without one.
std::int32_t problemsTop(const SheetHeader& header, std::int32_t pageHeight);

// The grid that prints exactly RowsPerPage rows of ColumnsPerPage columns
// under the header, with half a line between rows, the digits capped at the
// print size. Raises EDivByZero or EIntOverflow as the panel's layout does.
PageGrid designGrid(const LayoutInputs& in, const PageDesign& design, const PageArea& page);

// The digits a layout prints, in pixels, and which of its numbers limits
// them (the rows' height or the cells' width).
struct DigitFit {
  std::int32_t digit = 0;
  bool byHeight = false;
};
DigitFit digitOf(const LayoutInputs& in, const PageDesign& design, const PageArea& page);
std::int32_t pixelsOfPoints(std::int32_t points, const PageArea& page);

// The most rows, or columns, that still print digits of MinDigitPoints;
// 0 when even one does not.
std::int32_t mostRowsThatFit(const LayoutInputs& in, const PageDesign& design,
                             const PageArea& page);
std::int32_t mostColumnsThatFit(const LayoutInputs& in, const PageDesign& design,
                                const PageArea& page);

// A larger print size's layout: as many columns and rows of a problem of
// these lines and cells as print the size's digits whole.
LayoutInputs layoutForSize(const LayoutInputs& start, const PageDesign& design,
                           const PageArea& page);
// The rows and columns that hold `perPage` problems with the largest digits.
LayoutInputs layoutForPerPage(std::int32_t perPage, const LayoutInputs& start,
                              const PageDesign& design, const PageArea& page);

// The header across the top of a question page (answer: the title with
// 「こたえ」 and the date only), and the footer with page k/n and a class
// set's copy number.
void drawHeader(vcl::TCanvas& canvas, const PageDesign& design, const PageArea& page, bool answers);
void drawFooter(vcl::TCanvas& canvas, const PageDesign& design, const PageArea& page,
                std::int32_t copyNumber);

}  // namespace worksheet
