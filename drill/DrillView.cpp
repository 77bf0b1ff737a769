// Helpers shared by the drill steps: the current problem and the glyph pictures.
#include "drill/DrillView.h"

#include <cstdint>
#include <limits>

namespace drill {

core::TProblem* currentProblem(DrillView& view) {
  const std::int32_t n = view.Drill.CurrentNo;
  if (n < 1 || n > core::ProblemsSize) return nullptr;
  return &view.Tables.Problems[static_cast<std::size_t>(n - 1)];
}

const vcl::TPicture& glyphPicture(const DrillView& view, int digit) {
  if (digit < 0 || digit > 9) return blankGlyph(view);
  return view.DigitGlyphs[static_cast<std::size_t>(digit)]->Picture();
}

const vcl::TPicture& blankGlyph(const DrillView& view) { return view.Image23.Picture(); }

void countUp(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace drill
