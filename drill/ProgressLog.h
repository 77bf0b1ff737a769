// The progress log: one line per solved problem, painted straight onto the
// window's canvas in four columns of 25, each with a mark that tells whether
// the problem was right at the first try.
#pragma once

#include <cstdint>
#include <string>

#include "core/Problem.h"
#include "vcl/Canvas.h"

namespace drill {

// Where problem n (from 1) writes its line and draws its mark, in window pixels.
struct LogSlot {
  int textX, textY;
  int markX, markY;
};
LogSlot logSlot(std::int32_t problemNo);

// "17÷5=3…2", "8÷2=4": the display's "÷" and "…" with a plain "=".
std::string logLine(const core::TProblem& problem);

// Paints the line of problem n and, over whatever was at its place, the mark.
void paintLogLine(vcl::TCanvas& canvas, std::int32_t problemNo, const core::TProblem& problem);
void paintLogMark(vcl::TCanvas& canvas, std::int32_t problemNo, const vcl::TPicture& mark);

}  // namespace drill
