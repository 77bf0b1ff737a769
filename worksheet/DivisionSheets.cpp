#include "worksheet/DivisionSheets.h"

#include <string>

#include "vcl/FontNames.h"

namespace worksheet {
namespace {

using vcl::FontDigits;
using vcl::FontGothic;

// Decided from the numbers, not from the Remainder field. A record without a
// divisor (an empty slot) has nothing to divide and shows no remainder.
bool hasRemainder(const core::TProblem& p) {
  return p.Divisor != 0 && static_cast<std::int64_t>(p.Dividend) % p.Divisor != 0;
}

// Dividend, "÷" and divisor; the sign stands at the same x whether the
// dividend has one digit or two, so a one-digit dividend moves half a cell in.
void drawDividendAndDivisor(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k,
                            const core::TProblem& p) {
  const std::int32_t c = s.CellWidth;
  const std::int32_t h = s.CellWidth / 2;
  const GridPlace place = gridPlace(s, k);
  s.PenX = place.X0;
  s.PenY = place.Y;
  if (p.Dividend < 10) advancePen(s, h);
  drawItem(canvas, s, FontDigits, std::to_string(p.Dividend));
  advancePen(s, c);
  if (p.Dividend > 9) advancePen(s, h);
  drawItem(canvas, s, FontGothic, "÷");
  advancePen(s, c);
  drawItem(canvas, s, FontDigits, std::to_string(p.Divisor));
  advancePen(s, c);
}

// "＝", a free cell for the quotient, and "…" where there is a remainder.
void drawQuestion(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k,
                  const core::TProblem& p) {
  drawDividendAndDivisor(canvas, s, k, p);
  drawItem(canvas, s, FontGothic, "＝");
  advancePen(s, s.CellWidth);
  advancePen(s, s.CellWidth);
  if (hasRemainder(p)) drawItem(canvas, s, FontGothic, "…");
}

void drawAnswer(vcl::TCanvas& canvas, WorksheetState& s, std::int32_t k, const core::TProblem& p) {
  const std::int32_t c = s.CellWidth;
  drawDividendAndDivisor(canvas, s, k, p);
  drawItem(canvas, s, FontGothic, "＝");
  advancePen(s, c);
  drawItem(canvas, s, FontDigits, std::to_string(p.Quotient));
  advancePen(s, c);
  if (hasRemainder(p)) drawItem(canvas, s, FontGothic, "…");
  advancePen(s, c);
  if (hasRemainder(p)) drawItem(canvas, s, FontDigits, std::to_string(p.Remainder));
}

}  // namespace

void printDivisionSheets(const SheetView& view, std::span<const core::TProblem> table) {
  vcl::TCanvas& canvas = view.Printer.Canvas;
  WorksheetState& s = view.Sheet;
  printQuestionAndAnswerSheets(
      view, problemsToPrint(s, table.size()),
      [&](std::int32_t k) { drawQuestion(canvas, s, k, table[k]); },
      [&](std::int32_t k) { drawAnswer(canvas, s, k, table[k]); });
}

}  // namespace worksheet
