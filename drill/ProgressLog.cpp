// Text and places of the progress log.
#include "drill/ProgressLog.h"

namespace drill {
namespace {

// logSlot wraps to a new column after LinesPerColumn lines, with columns ColumnPitch pixels apart.
constexpr int LinesPerColumn = 25;
constexpr int ColumnPitch = 100;
constexpr int LinePitch = 18;

}  // namespace

// Problem numbers start at 1. For problem 27: index 26, column 1, row 1, so the text goes to (140,
// 218) and the mark to (126, 221), 14 pixels left of the text and 3 below it.
LogSlot logSlot(std::int32_t problemNo) {
  const int index = problemNo - 1;
  const int column = index / LinesPerColumn;
  const int row = index % LinesPerColumn;
  return {40 + ColumnPitch * column, 200 + LinePitch * row, 26 + ColumnPitch * column,
          203 + LinePitch * row};
}

// The remainder part is added only when the remainder is above 0, as in "8÷2=4".
std::string logLine(const core::TProblem& problem) {
  std::string line = std::to_string(problem.Dividend) + "÷" + std::to_string(problem.Divisor) +
                     "=" + std::to_string(problem.Quotient);
  if (problem.Remainder > 0) line += "…" + std::to_string(problem.Remainder);
  return line;
}

void paintLogLine(vcl::TCanvas& canvas, std::int32_t problemNo, const core::TProblem& problem) {
  const LogSlot slot = logSlot(problemNo);
  canvas.TextOut(slot.textX, slot.textY, logLine(problem));
}

void paintLogMark(vcl::TCanvas& canvas, std::int32_t problemNo, const vcl::TPicture& mark) {
  const LogSlot slot = logSlot(problemNo);
  canvas.Draw(slot.markX, slot.markY, mark);
}

}  // namespace drill
