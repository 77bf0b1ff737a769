// The worksheet printer's variables: the layout inputs, the page size, the
// grid derived from them, the drawing position, the row count of the ticked
// times-table rows and the number of problems the next sheet prints.
#pragma once

#include <cstdint>

namespace worksheet {

struct PageDesign;

struct WorksheetState {
  std::int32_t RowsPerPage = 0;     // rows of problems on the page
  std::int32_t ColumnsPerPage = 0;  // columns of problems
  std::int32_t CharsDown = 0;       // character lines of one problem
  std::int32_t CharsAcross = 0;     // character cells of one problem
  std::int32_t PageWidth = 0;       // printable area, device pixels
  std::int32_t PageHeight = 0;
  std::int32_t TopMargin = 0;
  std::int32_t BottomMargin = 0;
  std::int32_t CellWidth = 0;
  std::int32_t CellHeight = 0;
  std::int32_t FontHeight = 0;
  std::int32_t RowPitch = 0;
  std::int32_t ColumnPitch = 0;
  std::int32_t PenX = 0;  // where the next item is drawn
  std::int32_t PenY = 0;
  std::int32_t RowSum = 0;      // ten times the ticked row boxes
  std::int32_t PrintCount = 0;  // problems on the next sheet
  std::int32_t CopyNumber = 0;  // which copy of a class set, 0 for a single sheet
  // A teacher's page (header, rows as printed, print size); none for the
  // panel's own sheets. Owned by whoever prints.
  const PageDesign* Design = nullptr;
};

}  // namespace worksheet
