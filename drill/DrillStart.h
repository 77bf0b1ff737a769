// Starting a drill and showing its problems one by one. The list itself is
// built and shuffled by the form's list handlers between the two halves of a
// start: clearForNewDrill, then the list, then beginDrill.
#pragma once

#include <cstdint>

#include "core/Problem.h"
#include "drill/DrillView.h"

namespace drill {

// The number of problems for a choice of the problem-count group: 10, 20, 50
// or 100. A group with nothing (or something unknown) selected counts as its
// starting choice, 100.
std::int32_t drillSizeFor(int itemIndex);

// The first half of every start: the clock runs from 0, the log area is
// painted over in green, the results of an earlier drill are hidden and its
// wrong answers no longer count, and the answer row, its feedback and any
// pending advance are cleared.
void clearForNewDrill(DrillView& view);

// The hard drill works on the working table: the four problem fields of the
// hard list go into the same records of Problems. Status stays with its slot,
// and records 100 onwards keep what was there.
void copyHardList(core::ProblemTables& tables);

// The second half of every start: the drill size from the problem-count
// choice (no more than the problems available: a review with fewer facts
// due is shorter), fresh slots, problem 1 on screen, the keypad open.
void beginDrill(DrillView& view, DrillKind kind, std::int32_t available = core::ProblemsSize);

// Shows the next problem: number, signs and the three problem cells, with the
// entry back at the quotient. The answer cells are left as they are.
void showNextProblem(DrillView& view);

}  // namespace drill
