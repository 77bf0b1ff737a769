// The review drill: the same drill over the facts due for review. The
// form builds the kind's list as for a drill; the facts of it that are due
// stay, and the drill is as long as the count chosen or the facts due,
// whichever is fewer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/Problem.h"
#include "drill/DrillEvents.h"
#include "drill/DrillView.h"

namespace drill {

// Keeps the facts of the list built (Problems[0, ProblemCount)) that are
// due, each once, in the list's order at the top of the table, and makes
// ProblemCount their number.
std::int32_t keepDueFacts(core::ProblemTables& tables, std::span<const core::TProblem> due);

// What the window says, in two lines, when no fact of the kind is due today.
std::array<std::string, 2> nothingDueLines(DrillKind kind);

// What the window says as a review starts, in one line: what it is and how
// many problems it holds (size).
std::string reviewLine(DrillKind kind, std::int32_t size);

// A review is starting over `available` due facts: the line is written at
// the top of the log area, above the first log line, and said aloud before
// the first problem. Called between clearForNewDrill and beginDrill.
void sayReview(DrillView& view, DrillKind kind, std::int32_t available);

// Nothing of the kind is due: the window is left as before any drill (the
// log, the results and the problem row cleared, the clock still, the keypad
// covered), with the notice written in the log area and said aloud.
void sayNothingDue(DrillView& view, DrillKind kind);

}  // namespace drill
