// Whether every problem of a worksheet order is printed whole, large enough
// to write beside: a layout number below 1, cells too narrow for a problem,
// digits too small (too many rows or columns for the page) or a count past
// the list is refused, naming the number to change and what would fit. A
// count beyond what one page holds goes on over further pages. Every
// program that prints an order asks here first, before anything is printed
// or written.
#pragma once

#include <optional>
#include <string>

#include "app/SheetOrder.h"

namespace app {

using PageSize = worksheet::PageArea;

// Why the order cannot be printed on this page, in a teacher's words;
// nothing when all of it fits.
std::optional<std::string> sheetRefusal(const SheetOrder& order, const PageSize& page);
// The same on the page of the printer given; raises vcl::EPrinter when there
// is no printer to ask.
std::optional<std::string> sheetRefusal(const SheetOrder& order, vcl::TPrinterBackend& printer);

// The most problems the order's list holds, when its count asks for more;
// nothing when the count fits.
std::optional<std::int32_t> countBeyondList(const SheetOrder& order);

}  // namespace app
