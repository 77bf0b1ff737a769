// The variables that carry a drill from one event to the next. All start at 0.
#pragma once

#include <cstdint>

namespace core {

struct DrillState {
  std::int32_t DrillSize = 0;         // problems in the drill: 10, 20, 50 or 100
  std::int32_t CurrentNo = 0;         // number of the problem on screen, from 1; 0 before any drill
  std::int32_t CheckedNo = 0;         // CurrentNo at the latest answer check
  std::int32_t EntryStage = 0;        // next digit: 1 quotient, 2 remainder, 3 both given
  std::int32_t EnteredQuotient = 0;   // quotient digit typed
  std::int32_t EnteredRemainder = 0;  // remainder digit typed
  std::int32_t FirstTryCount = 0;     // problems of the finished drill right at the first try
  std::int32_t MistakeCount = 0;      // wrong answers in this drill
  std::int32_t OkShowing = 0;         // 1 while the advance delay after a right answer runs
  std::int32_t OkTicks = 0;           // timer ticks counted during that delay
  std::int32_t ClockState = 0;  // drill clock: 0 idle, 3 running, 4 stopped, time not yet shown
  std::int32_t ClockTicks = 0;  // 100 ms ticks counted while running
};

inline constexpr std::int32_t ClockIdle = 0;
inline constexpr std::int32_t ClockRunning = 3;
inline constexpr std::int32_t ClockStopped = 4;

// The results of a drill are on screen, and keys wait for the next start:
// only a start sets the clock running, and only the results stop it.
inline bool drillOver(const DrillState& d) {
  return d.CurrentNo > 0 && d.ClockState != ClockRunning;
}

}  // namespace core
