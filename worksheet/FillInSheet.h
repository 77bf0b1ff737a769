// The fill-in times-table worksheet: each fact row × multiplier = product
// with one factor, chosen at random, left blank in a drawn box; the answer
// sheet shows all three numbers and frames the factor that was blank. The
// blank side of each printed fact is kept in its Remainder field (1: the
// multiplier was blank, 0: the row) so the answer sheet can find it.
#pragma once

#include <span>

#include "core/Problem.h"
#include "core/Random.h"
#include "worksheet/SheetPage.h"

namespace worksheet {

// Box and frame offsets, in device pixels whatever the resolution.
inline constexpr std::int32_t BoxLeft = 20, BoxTop = 15, BoxRight = 10, BoxBottom = 15;
inline constexpr std::int32_t FrameLeft = 15, FrameTop = 10, FrameRight = 5, FrameBottom = 10;

// One RandomFraction per fact, from wherever the generator stands. Raises
// vcl::EPrinter when the printer fails; flags written by then stay.
void printFillInSheets(const SheetView& view, std::span<core::TProblem> table,
                       core::Random& random);

}  // namespace worksheet
