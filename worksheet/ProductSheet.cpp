#include "worksheet/ProductSheet.h"

#include <string>

#include "vcl/FontNames.h"
#include "worksheet/CheckedInt.h"
#include "worksheet/FillInSheet.h"

namespace worksheet {
namespace {

using vcl::FontDigits;
using vcl::FontGothic;
using namespace checked;

// Row, "×", multiplier and "＝", a third of a digit into the column, as on
// the fill-in sheet; the pen ends where the product goes.
void drawFactors(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k, const core::TProblem& p) {
  const GridPlace place = gridPlace(s, k);
  s.PenX = add(place.X0, s.FontHeight / 3);
  s.PenY = place.Y;
  drawItem(canvas, s, FontDigits, std::to_string(p.Divisor));
  advancePen(s, s.CellWidth);
  drawItem(canvas, s, FontGothic, "×");
  advancePen(s, s.CellWidth);
  drawItem(canvas, s, FontDigits, std::to_string(p.Quotient));
  advancePen(s, s.CellWidth);
  drawItem(canvas, s, FontGothic, "＝");
  advancePen(s, s.CellWidth);
}

// A box two digits wide: every product of the table has one or two.
std::int32_t productRight(const WorksheetState& s) {
  return add(s.PenX, add(s.CellWidth, s.FontHeight));
}

void drawQuestion(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k,
                  const core::TProblem& p) {
  drawFactors(canvas, s, k, p);
  canvas.Rectangle(sub(s.PenX, BoxLeft), sub(s.PenY, BoxTop), add(productRight(s), BoxRight),
                   add(add(s.PenY, s.FontHeight), BoxBottom));
}

void drawAnswer(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k, const core::TProblem& p) {
  drawFactors(canvas, s, k, p);
  drawItem(canvas, s, FontDigits, std::to_string(p.Dividend));
  drawFrame(canvas, sub(s.PenX, FrameLeft), sub(s.PenY, FrameTop), add(productRight(s), FrameRight),
            add(add(s.PenY, s.FontHeight), FrameBottom));
}

}  // namespace

void printProductSheets(const SheetView& view, std::span<const core::TProblem> table) {
  vcl::TCanvas& canvas = view.Printer.Canvas;
  WorksheetState& s = view.Sheet;
  printQuestionAndAnswerSheets(
      view, problemsToPrint(s, table.size()),
      [&](std::int32_t k) { drawQuestion(canvas, s, k, table[k]); },
      [&](std::int32_t k) { drawAnswer(canvas, s, k, table[k]); });
}

}  // namespace worksheet
