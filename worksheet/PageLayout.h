// The page layout: turns the four layout inputs and the printer's page size
// into the grid the worksheets print on (margins, character cell, row and
// column pitch, digit height). All values are whole device pixels and every
// division truncates.
#pragma once

#include <cstdint>

#include "vcl/Controls.h"
#include "vcl/Printers.h"
#include "worksheet/WorksheetState.h"

namespace worksheet {

struct LayoutInputs {
  std::int32_t RowsPerPage = 0;
  std::int32_t ColumnsPerPage = 0;
  std::int32_t CharsDown = 0;
  std::int32_t CharsAcross = 0;
};

struct PageGrid {
  std::int32_t TopMargin = 0;
  std::int32_t BottomMargin = 0;
  std::int32_t CellHeight = 0;
  std::int32_t CellWidth = 0;
  std::int32_t RowPitch = 0;
  std::int32_t ColumnPitch = 0;
  std::int32_t FontHeight = 0;
};

// Raises EDivByZero when an input makes a divisor 0 and EIntOverflow when a
// value leaves the 32-bit range.
PageGrid computeGrid(const LayoutInputs& inputs, std::int32_t pageWidth, std::int32_t pageHeight);

// What the layout reads and writes.
struct LayoutView {
  const vcl::TSpinEdit& SpinEdit1;  // rows per page
  const vcl::TSpinEdit& SpinEdit2;  // columns per page
  const vcl::TSpinEdit& SpinEdit3;  // character lines per problem
  const vcl::TSpinEdit& SpinEdit4;  // character cells per problem
  vcl::TPrinter& Printer;
  WorksheetState& Sheet;
};

// Stores the inputs, reads the page size and computes the grid. The inputs
// are kept even when a later step fails; the page size only once both sides
// are read, and the grid only when all of it could be computed.
void layOutPage(const LayoutView& view);

}  // namespace worksheet
