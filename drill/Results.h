// The results at the end of a drill and the drill clock: first-try count,
// wrong answers and first-try rate at once, the time at the next clock tick.
#pragma once

#include <cstdint>
#include <string>

#include "drill/DrillView.h"

namespace drill {

// Counts over the slots checked so far and locks the keypad under its cover.
// Before any answer was checked there is nothing to count, and nothing shows.
void showResults(DrillView& view);

// One 100 ms tick of the drill clock.
void clockTick(DrillView& view);

// Whole minutes and the seconds left over in a count of 100 ms ticks.
struct DrillTime {
  std::int32_t minutes;
  std::int32_t seconds;
};
DrillTime drillTime(std::int32_t ticks);

}  // namespace drill
