/*
 * Computes the panel's own grid. layOutPage stores the spin edits' values and the printer's page
 * size in the worksheet state, then uses designGrid when the state carries a design and
 * computeGrid otherwise.
 */
#include "worksheet/PageLayout.h"

#include "worksheet/CheckedInt.h"
#include "worksheet/PageDesign.h"

namespace worksheet {

PageGrid computeGrid(const LayoutInputs& in, std::int32_t pageWidth, std::int32_t pageHeight) {
  using namespace checked;
  PageGrid g;
  // Fewer than 20 rows widen the top margin: 5 rows on a page 6600 high give 1320, a bottom margin
  // of 660 and 4620 usable. With 2 lines per problem the cell is 4620 / (10 + 2) = 385.
  g.TopMargin = in.RowsPerPage < 20 ? div(pageHeight, in.RowsPerPage) : div(pageHeight, 20);
  g.BottomMargin = div(g.TopMargin, 2);
  const std::int32_t usableHeight = sub(sub(pageHeight, g.TopMargin), g.BottomMargin);
  g.CellHeight = div(usableHeight, add(mul(in.RowsPerPage, in.CharsDown), 2));
  g.CellWidth = div(pageWidth, add(mul(in.ColumnsPerPage, in.CharsAcross), 2));
  g.RowPitch = div(usableHeight, in.RowsPerPage);
  g.ColumnPitch = div(pageWidth, in.ColumnsPerPage);
  g.FontHeight = g.CellHeight > g.CellWidth ? g.CellWidth : g.CellHeight;
  return g;
}

void layOutPage(const LayoutView& view) {
  WorksheetState& s = view.Sheet;
  s.RowsPerPage = view.SpinEdit1.Value();
  s.ColumnsPerPage = view.SpinEdit2.Value();
  s.CharsDown = view.SpinEdit3.Value();
  s.CharsAcross = view.SpinEdit4.Value();

  const std::int32_t pageWidth = view.Printer.PageWidth();
  const std::int32_t pageHeight = view.Printer.PageHeight();
  s.PageWidth = pageWidth;
  s.PageHeight = pageHeight;

  const LayoutInputs inputs{s.RowsPerPage, s.ColumnsPerPage, s.CharsDown, s.CharsAcross};
  // The grid is built in a local first, so a computation that raises leaves the stored grid
  // unchanged; the design grid uses the vertical resolution.
  const PageGrid g =
      s.Design ? designGrid(inputs, *s.Design,
                            {pageWidth, pageHeight, view.Printer.Backend()->pixelsPerInchY()})
               : computeGrid(inputs, pageWidth, pageHeight);
  s.TopMargin = g.TopMargin;
  s.BottomMargin = g.BottomMargin;
  s.CellHeight = g.CellHeight;
  s.CellWidth = g.CellWidth;
  s.RowPitch = g.RowPitch;
  s.ColumnPitch = g.ColumnPitch;
  s.FontHeight = g.FontHeight;
}

}  // namespace worksheet
