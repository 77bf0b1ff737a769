// The page layout: the grid from the four inputs and the printer's page, and
// what a layout that cannot be computed leaves behind.
#include <climits>

#include "SheetFixture.h"

namespace worksheet_test {
namespace {

// The seven figures a layout computes, compared field by field so that one EXPECT_EQ checks the
// whole grid.
struct Grid {
  int TopMargin, BottomMargin, CellHeight, CellWidth, RowPitch, ColumnPitch, FontHeight;
  bool operator==(const Grid&) const = default;
};

// Lets gtest print a mismatched grid as its seven numbers, in field order.
std::ostream& operator<<(std::ostream& os, const Grid& g) {
  return os << g.TopMargin << ' ' << g.BottomMargin << ' ' << g.CellHeight << ' ' << g.CellWidth
            << ' ' << g.RowPitch << ' ' << g.ColumnPitch << ' ' << g.FontHeight;
}

// Copies the computed figures out of the sheet, so a snapshot taken before an action can be
// compared with the sheet after it.
Grid gridOf(const worksheet::WorksheetState& s) {
  return {s.TopMargin, s.BottomMargin, s.CellHeight, s.CellWidth,
          s.RowPitch,  s.ColumnPitch,  s.FontHeight};
}

using PageLayoutTest = SheetFixture;

TEST_F(PageLayoutTest, WorkedExamplesOnA4800By6800Page) {
  struct Case {
    int rows, columns, down, across;
    Grid grid;
  };
  // Traced for the first case: top 6800 / 20 = 340, bottom 170, usable height 6800 − 340 − 170 =
  // 6290, row pitch 6290 / 33 = 190, cell height 6290 / (33 × 1 + 2) = 179, cell width 4800 / (3 ×
  // 8 + 2) = 184, column pitch 4800 / 3 = 1600, and the font takes the smaller side, 179.
  const Case cases[] = {
      {33, 3, 1, 8, {340, 170, 179, 184, 190, 1600, 179}},
      {21, 4, 1, 6, {340, 170, 273, 184, 299, 1200, 184}},
      {22, 4, 1, 7, {340, 170, 262, 160, 285, 1200, 160}},
      {25, 4, 1, 8, {340, 170, 232, 141, 251, 1200, 141}},
      {10, 3, 1, 8, {680, 340, 481, 184, 578, 1600, 184}},
  };
  for (const Case& c : cases) {
    layOut(c.rows, c.columns, c.down, c.across);
    EXPECT_EQ(gridOf(form->Sheet), c.grid)
        << c.rows << ',' << c.columns << ',' << c.down << ',' << c.across;
    // Each layout takes the page size from the printer as well as the grid.
    EXPECT_EQ(form->Sheet.PageWidth, 4800);
    EXPECT_EQ(form->Sheet.PageHeight, 6800);
  }
}

TEST_F(PageLayoutTest, FewRowsWidenTheTopMargin) {
  // From 20 rows up the top margin stays 6800 / 20 = 340; below that it is the page height over
  // the row count, so 19 rows give 6800 / 19 = 357 after truncation.
  const std::pair<int, int> cases[] = {{20, 340}, {19, 357}, {10, 680}, {2, 3400}};
  for (auto [rows, top] : cases) {
    layOut(rows, 3, 1, 8);
    EXPECT_EQ(form->Sheet.TopMargin, top) << rows;
    EXPECT_EQ(form->Sheet.BottomMargin, top / 2) << rows;
  }
}

TEST_F(PageLayoutTest, OneRowLeavesANegativeUsableHeightStoredAsComputed) {
  // With one row the top margin takes the whole page and the bottom margin half of it, and the
  // grid keeps the negative figures without clamping them.
  layOut(1, 3, 1, 8);
  // Usable height 6800 − 6800 − 3400 = −3400.
  EXPECT_EQ(form->Sheet.TopMargin, 6800);
  EXPECT_EQ(form->Sheet.CellHeight, -3400 / 3);
  EXPECT_EQ(form->Sheet.RowPitch, -3400);
  EXPECT_EQ(form->Sheet.FontHeight, -3400 / 3);
}

TEST_F(PageLayoutTest, DivisionsTruncate) {
  // One pixel less is enough to show truncation: 6799 / 20 = 339.95 gives 339, and 339 / 2 gives
  // 169.
  printer.PageHeightPx = 6799;
  layOut(33, 3, 1, 8);
  EXPECT_EQ(form->Sheet.TopMargin, 339);
  EXPECT_EQ(form->Sheet.BottomMargin, 169);
}

TEST_F(PageLayoutTest, EqualCellSidesGiveThatFontHeight) {
  // The 26 cells across give a cell width of 4654 / 26 = 179, which is also the cell height.
  printer.PageWidthPx = 179 * 26;  // 3 columns of 8 cells, plus 2
  layOut(33, 3, 1, 8);
  EXPECT_EQ(form->Sheet.CellHeight, 179);
  EXPECT_EQ(form->Sheet.CellWidth, 179);
  EXPECT_EQ(form->Sheet.FontHeight, 179);
}

// A spin edit writes its input as soon as it changes; empty or non-numeric text stores 0, and the
// grid waits for the next layout.
TEST_F(PageLayoutTest, SpinEditsFeedOnlyTheirInputsUntilTheNextLayout) {
  layOut(33, 3, 1, 8);
  const Grid before = gridOf(form->Sheet);
  form->SpinEdit1.SetValue(21);
  form->SpinEdit2.SetText("");
  form->SpinEdit3.SetText("x");
  form->SpinEdit4.SetValue(6);
  EXPECT_EQ(form->Sheet.RowsPerPage, 21);
  EXPECT_EQ(form->Sheet.ColumnsPerPage, 0);
  EXPECT_EQ(form->Sheet.CharsDown, 0);
  EXPECT_EQ(form->Sheet.CharsAcross, 6);
  EXPECT_EQ(gridOf(form->Sheet), before);
}

// A layout that cannot be computed ends the click with a message; the inputs
// are taken, the grid stays as it was.
TEST_F(PageLayoutTest, ImpossibleInputsEndTheClickAndKeepTheGrid) {
  struct Case {
    int rows, columns, down, across;
  };
  const Case cases[] = {
      {0, 3, 1, 8},         // top margin: page height div 0
      {33, 0, 1, 8},        // column pitch
      {2, 3, -1, 8},        // 2 × −1 + 2 = 0 character lines
      {33, 2, 1, -1},       // 2 × −1 + 2 = 0 character cells
      {33, 3, INT_MAX, 8},  // 33 × INT_MAX leaves 32 bits
      {33, 3, 1, INT_MAX},  // so does 3 × INT_MAX
  };
  for (const Case& c : cases) {
    // Each case starts from a valid layout, so there is a grid to compare against.
    layOut(33, 3, 1, 8);
    const Grid before = gridOf(form->Sheet);
    form->SpinEdit1.SetValue(c.rows);
    form->SpinEdit2.SetValue(c.columns);
    form->SpinEdit3.SetValue(c.down);
    form->SpinEdit4.SetValue(c.across);
    // A non-empty report means an error ended the click.
    EXPECT_NE(click(&app::TForm1::Button1Click), "")
        << c.rows << ',' << c.columns << ',' << c.down << ',' << c.across;
    EXPECT_EQ(gridOf(form->Sheet), before);
    // The inputs are stored even though the layout failed.
    EXPECT_EQ(form->Sheet.RowsPerPage, c.rows);
    EXPECT_EQ(form->Sheet.CharsAcross, c.across);
  }
}

TEST_F(PageLayoutTest, HugePagesOverflowInsteadOfWrapping) {
  printer.PageHeightPx = INT_MAX;
  // The handler is called directly rather than through click, so the exception reaches the test
  // instead of being reported.
  form->SpinEdit1.SetValue(-1);  // top margin −INT_MAX, usable height INT_MAX + INT_MAX + …
  EXPECT_THROW(form->Button1Click(nullptr), vcl::EIntOverflow);
}

TEST_F(PageLayoutTest, WithoutAPageSizeNothingButTheInputsChanges) {
  layOut(33, 3, 1, 8);
  const Grid before = gridOf(form->Sheet);
  form->SpinEdit1.SetValue(10);

  // First the page size query fails, then there is no printer at all; each one ends its click with
  // a report.
  printer.FailPageSize = true;
  EXPECT_NE(click(&app::TForm1::Button1Click), "");
  form->Printer.SetBackend(nullptr);
  EXPECT_NE(click(&app::TForm1::Button1Click), "");

  EXPECT_EQ(form->Sheet.RowsPerPage, 10);
  // The page size also keeps the value from the earlier layout.
  EXPECT_EQ(form->Sheet.PageHeight, 6800);
  EXPECT_EQ(gridOf(form->Sheet), before);
}

}  // namespace
}  // namespace worksheet_test
