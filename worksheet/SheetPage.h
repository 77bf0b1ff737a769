// What the division and fill-in sheets share: the printer and panel boxes
// they read, the name field at the top of a question sheet, the digit height,
// the place of problem k in the grid, and drawing an item at the pen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/Printers.h"
#include "worksheet/WorksheetState.h"

namespace worksheet {

// What a worksheet routine reads and writes.
struct SheetView {
  vcl::TPrinter& Printer;
  WorksheetState& Sheet;
  const vcl::TCheckBox& CheckBox12;  // name field on the question sheet
  const vcl::TCheckBox& CheckBox13;  // answer sheet after the question sheet
};

// The two jobs' names in the print queue, and in the file names when a
// printer prints to a file.
inline constexpr const char* QuestionSheetTitle = "問題";
inline constexpr const char* AnswerSheetTitle = "答え";

// Digits larger than this many points are printed at this size.
inline constexpr int MaxDigitPoints = 20;

// "名前（" … "）" across the top of the page, in a font half the top margin
// high, at most a fortieth of the page.
void drawNameField(vcl::TCanvas& canvas, WorksheetState& sheet);

// "No.N" of a copy of a class set in the page's corner; nothing for a
// single sheet.
void drawCopyNumber(vcl::TCanvas& canvas, WorksheetState& sheet);

// The font height of the problems: FontHeight pixels, or 20 points when that
// is more. The printer's font keeps it into the next job.
void setDigitHeight(vcl::TCanvas& canvas, const WorksheetState& sheet);

// How many problems a sheet prints: PrintCount, but never past the table.
std::int32_t problemsToPrint(const WorksheetState& sheet, std::size_t tableSize);

// Left edge of problem k's column and the y of its row. Raises EDivByZero
// without columns and EIntOverflow where the page would reach past 32 bits.
struct GridPlace {
  std::int32_t X0;
  std::int32_t Y;
};
GridPlace gridPlace(const WorksheetState& sheet, std::int32_t k);

// The two jobs every worksheet prints: the question sheet (name field when
// ticked, digit height, then problem k = 0 … count − 1), and, when the answer
// box is ticked, the answer sheet in the digit height the question sheet set.
// A job that fails half-way is dropped and the error goes on to the caller.
void printQuestionAndAnswerSheets(const SheetView& view, std::int32_t count,
                                  const std::function<void(std::int32_t k)>& drawQuestion,
                                  const std::function<void(std::int32_t k)>& drawAnswer);

// Draws a text at (PenX, PenY) in the font name given.
void drawItem(vcl::TCanvas& canvas, const WorksheetState& sheet, const char* fontName,
              const std::string& text);

// PenX += by, within 32 bits.
void advancePen(WorksheetState& sheet, std::int32_t by);

// The frame around an answer, as four lines from its top left corner round.
void drawFrame(vcl::TCanvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);

}  // namespace worksheet
