// Whether every problem of a worksheet order is printed whole on its page.
// A layout with a number below 1, digits too small to read or rows that run
// into each other holds no problem; a count beyond what one page holds goes
// on over further pages. Every program that prints an order asks here first,
// before anything is printed or written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/SheetOrder.h"

namespace app {

struct PageSize {
  std::int32_t width = 0;  // device pixels inside the printable border
  std::int32_t height = 0;
  std::int32_t pixelsPerInch = 0;
};

// Problems a layout prints whole on the page, 0 for none.
std::int32_t problemsLayoutHolds(const worksheet::LayoutInputs& layout, const PageSize& page);

// Why the order cannot be printed on this page, in a teacher's words;
// nothing when all of it fits.
std::optional<std::string> sheetRefusal(const SheetOrder& order, const PageSize& page);
// The same on the page of the printer given; raises vcl::EPrinter when there
// is no printer to ask.
std::optional<std::string> sheetRefusal(const SheetOrder& order, vcl::TPrinterBackend& printer);

}  // namespace app
