#include "worksheet/SheetPage.h"

#include <algorithm>

#include "vcl/FontNames.h"
#include "worksheet/CheckedInt.h"
#include "worksheet/PageDesign.h"

namespace worksheet {

void drawNameField(vcl::TCanvas& canvas, WorksheetState& s) {
  s.PenX = s.PageWidth / 3;
  s.PenY = s.FontHeight / 2;
  // Half the top margin, but never more than with 20 rows: fewer rows widen
  // the margin, and a name field as high as a fifth of the page leaves no
  // room to write.
  canvas.Font.SetHeight(std::min(s.TopMargin / 2, s.PageHeight / 40));
  drawItem(canvas, s, vcl::FontGothic, "名前（");
  s.PenX = checked::sub(checked::sub(s.PageWidth, 4), s.FontHeight);
  s.PenY = s.FontHeight / 2;
  drawItem(canvas, s, vcl::FontGothic, "）");
}

// Small in the top left corner, where it is out of the pupil's way and a
// teacher finds it when matching a copy with its answers.
void drawCopyNumber(vcl::TCanvas& canvas, WorksheetState& s) {
  if (s.CopyNumber <= 0) return;
  s.PenX = 0;
  s.PenY = 0;
  canvas.Font.SetHeight(s.TopMargin / 4);
  drawItem(canvas, s, vcl::FontGothic, "No." + std::to_string(s.CopyNumber));
}

void setDigitHeight(vcl::TCanvas& canvas, const WorksheetState& s) {
  canvas.Font.SetHeight(s.FontHeight);
  const int points = vcl::mulDiv(s.FontHeight, 72, canvas.Font.PixelsPerInch());
  const int most = s.Design ? printSize(s.Design->size).digitPoints : MaxDigitPoints;
  if (points > most) canvas.Font.SetSize(most);
}

std::int32_t problemsToPrint(const WorksheetState& s, std::size_t tableSize) {
  if (s.PrintCount <= 0) return 0;
  return static_cast<std::int32_t>(std::min(static_cast<std::size_t>(s.PrintCount), tableSize));
}

GridPlace gridPlace(const WorksheetState& s, std::int32_t k) {
  using namespace checked;
  return {mul(mod(k, s.ColumnsPerPage), s.ColumnPitch),
          add(mul(div(k, s.ColumnsPerPage), s.RowPitch), s.TopMargin)};
}

void printQuestionAndAnswerSheets(const SheetView& view, std::int32_t count,
                                  const std::function<void(std::int32_t k)>& drawQuestion,
                                  const std::function<void(std::int32_t k)>& drawAnswer) {
  vcl::TCanvas& canvas = view.Printer.Canvas;
  WorksheetState& s = view.Sheet;
  // The resolution is the printer's once a job has begun.
  auto page = [&] { return PageArea{s.PageWidth, s.PageHeight, canvas.Font.PixelsPerInch()}; };
  view.Printer.Title = QuestionSheetTitle;
  vcl::TPrintJob questions(view.Printer);
  if (s.Design) {
    drawHeader(canvas, *s.Design, page(), false);
    drawFooter(canvas, *s.Design, page(), s.CopyNumber);
  } else {
    drawCopyNumber(canvas, s);
    if (view.CheckBox12.Checked()) drawNameField(canvas, s);
  }
  setDigitHeight(canvas, s);
  for (std::int32_t k = 0; k < count; ++k) drawQuestion(k);
  questions.End();

  if (!view.CheckBox13.Checked()) return;
  view.Printer.Title = AnswerSheetTitle;
  vcl::TPrintJob answers(view.Printer);
  if (s.Design) {
    drawHeader(canvas, *s.Design, page(), true);
    drawFooter(canvas, *s.Design, page(), s.CopyNumber);
    setDigitHeight(canvas, s);
  } else if (s.CopyNumber > 0) {
    drawCopyNumber(canvas, s);
    setDigitHeight(canvas, s);
  }
  for (std::int32_t k = 0; k < count; ++k) drawAnswer(k);
  answers.End();
}

void drawItem(vcl::TCanvas& canvas, const WorksheetState& s, const char* fontName,
              const std::string& text) {
  canvas.Font.SetName(fontName);
  canvas.TextOut(s.PenX, s.PenY, text);
}

void advancePen(WorksheetState& s, std::int32_t by) { s.PenX = checked::add(s.PenX, by); }

void drawFrame(vcl::TCanvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  canvas.LineTo(left, top);
}

}  // namespace worksheet
