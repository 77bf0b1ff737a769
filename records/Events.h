// What the record is told, each with the moment it happened: the drill's
// events as they reach the writer, and what the writer makes of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "drill/DrillEvents.h"

namespace records {

// A moment: UTC milliseconds since 1970 and the local offset from UTC.
struct Moment {
  std::int64_t ms = 0;
  std::int32_t offsetMinutes = 0;
};

Moment now();

struct DrillStarted {
  std::int64_t drill = 0;
  std::string kind;
  std::int32_t size = 0;
  Moment at;
};

struct ProblemShown {
  std::int64_t drill = 0;
  std::int32_t place = 0;
  std::int32_t dividend = 0;
  std::int32_t divisor = 0;
  std::int32_t quotient = 0;
  std::int32_t remainder = 0;
  std::int64_t ms = 0;
};

struct WrongDigit {
  std::int64_t drill = 0;
  std::int32_t place = 0;
  std::string cell;  // quotient or remainder
  std::int32_t digit = 0;
  std::int64_t ms = 0;
};

struct RightAnswer {
  std::int64_t drill = 0;
  std::int32_t place = 0;
  std::int64_t ms = 0;
};

// The figures of the results, as the drill tells them.
using Results = drill::DrillResults;

// The results shown (finished), or the drill left: window closed, or
// another drill started before the results.
struct DrillEnded {
  std::int64_t drill = 0;
  std::optional<Results> results;
  Moment at;
};

using Event = std::variant<DrillStarted, ProblemShown, WrongDigit, RightAnswer, DrillEnded>;

}  // namespace records
