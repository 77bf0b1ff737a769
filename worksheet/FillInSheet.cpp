/*
 * Prints the fill-in times-table sheets. printQuestionAndAnswerSheets calls drawQuestion for each
 * printed fact, then drawAnswer on the answer sheet. drawQuestion draws Divisor × Quotient =
 * Dividend with one factor left out and boxed, and writes which one into the fact's Remainder.
 * drawAnswer reads that field back to frame the same factor, so questions must be drawn before
 * answers from the same table. Positions are computed with checked arithmetic, so overflow or
 * division by zero throws instead of wrapping.
 */
#include "worksheet/FillInSheet.h"

#include <string>

#include "vcl/FontNames.h"
#include "worksheet/CheckedInt.h"

namespace worksheet {
namespace {

using vcl::FontDigits;
using vcl::FontGothic;
using namespace checked;

// Kept in Remainder: 1 leaves the Quotient blank, 0 the Divisor.
constexpr std::int32_t MultiplierBlank = 1;
constexpr std::int32_t RowBlank = 0;

// The x of fact k's first item: its column, a third of a digit in.
GridPlace factPlace(const WorksheetState& s, std::int32_t k) {
  GridPlace place = gridPlace(s, k);
  place.X0 = add(place.X0, s.FontHeight / 3);
  return place;
}

void drawQuestion(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k, core::TProblem& p,
                  core::Random& random) {
  const std::int32_t c = s.CellWidth;
  const GridPlace place = factPlace(s, k);
  s.PenX = place.X0;
  s.PenY = place.Y;
  // Exactly one half blanks the row. A factor 0 is always the one left
  // blank: "□ × 5 = 0" has one answer, "0 × □ = 0" any.
  std::int32_t flag = random.RandomFraction() > 0.5 ? MultiplierBlank : RowBlank;
  // A Divisor of 0 leaves the Divisor blank and a Quotient of 0 leaves the Quotient blank; when
  // both are 0 the second test wins. A fraction of exactly 0.5 leaves the Divisor blank.
  if (p.Divisor == 0) flag = RowBlank;
  if (p.Quotient == 0) flag = MultiplierBlank;

  if (flag == MultiplierBlank) drawItem(canvas, s, FontDigits, std::to_string(p.Divisor));
  // x1 and x2 hold the start of each factor's cell whether or not a digit was drawn there; the box
  // goes over one of them.
  const std::int32_t x1 = s.PenX;
  advancePen(s, c);
  drawItem(canvas, s, FontGothic, "×");
  advancePen(s, c);
  if (flag == RowBlank) drawItem(canvas, s, FontDigits, std::to_string(p.Quotient));
  const std::int32_t x2 = s.PenX;
  advancePen(s, c);
  drawItem(canvas, s, FontGothic, "＝");
  advancePen(s, c);
  drawItem(canvas, s, FontDigits, std::to_string(p.Dividend));

  // Drawn last: its white inside covers whatever lies within it.
  const std::int32_t x = flag == RowBlank ? x1 : x2;
  const std::int32_t y = place.Y;
  // Example: x=1000, y=500 and FontHeight 60 give a box from (980,485) to (1070,575).
  canvas.Rectangle(sub(x, BoxLeft), sub(y, BoxTop), add(add(x, s.FontHeight), BoxRight),
                   add(add(y, s.FontHeight), BoxBottom));
  // Writes into the caller's table, which is why it takes a non-const span.
  p.Remainder = flag;
}

void drawAnswer(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k, const core::TProblem& p) {
  const std::int32_t c = s.CellWidth;
  const GridPlace place = factPlace(s, k);
  s.PenX = place.X0;
  s.PenY = place.Y;
  drawItem(canvas, s, FontDigits, std::to_string(p.Divisor));
  const std::int32_t x1 = s.PenX;
  advancePen(s, c);
  drawItem(canvas, s, FontGothic, "×");
  advancePen(s, c);
  drawItem(canvas, s, FontDigits, std::to_string(p.Quotient));
  const std::int32_t x2 = s.PenX;
  advancePen(s, c);
  drawItem(canvas, s, FontGothic, "＝");
  advancePen(s, c);
  drawItem(canvas, s, FontDigits, std::to_string(p.Dividend));

  // Frames the cell that was blank on the question sheet, using the offsets of the narrower frame.
  s.PenX = p.Remainder == RowBlank ? x1 : x2;
  drawFrame(canvas, sub(s.PenX, FrameLeft), sub(place.Y, FrameTop),
            add(add(s.PenX, s.FontHeight), FrameRight),
            add(add(place.Y, s.FontHeight), FrameBottom));
}

}  // namespace

// The generator advances once for each fact whose question is drawn.
void printFillInSheets(const SheetView& view, std::span<core::TProblem> table,
                       core::Random& random) {
  vcl::TCanvas& canvas = view.Printer.Canvas;
  WorksheetState& s = view.Sheet;
  printQuestionAndAnswerSheets(
      view, problemsToPrint(s, table.size()),
      [&](std::int32_t k) { drawQuestion(canvas, s, k, table[k], random); },
      [&](std::int32_t k) { drawAnswer(canvas, s, k, table[k]); });
}

}  // namespace worksheet
