// One problem and the two tables the program works on.
#pragma once

#include <array>
#include <cstdint>

namespace core {

// A division dividend ÷ divisor = quotient … remainder, or, in a
// multiplication list, row (Divisor) × multiplier (Quotient) = product
// (Dividend). Status belongs to the table slot, not to the problem in it:
// 0 not yet shown, 3 shown and not missed, 1 missed.
struct TProblem {
  std::int32_t Divisor = 0;
  std::int32_t Quotient = 0;
  std::int32_t Dividend = 0;
  std::int32_t Remainder = 0;
  std::int32_t Status = 0;

  bool operator==(const TProblem&) const = default;
};

inline constexpr std::int32_t StatusNotShown = 0;
inline constexpr std::int32_t StatusMissed = 1;
inline constexpr std::int32_t StatusFirstTry = 3;

inline constexpr int ProblemsSize = 500;
inline constexpr int HardProblemsSize = 100;

using ProblemTable = std::array<TProblem, ProblemsSize>;
using HardProblemTable = std::array<TProblem, HardProblemsSize>;

// The working table, the hard list and the length of the list built last.
struct ProblemTables {
  ProblemTable Problems{};
  HardProblemTable HardProblems{};
  std::int32_t ProblemCount = 0;
};

// Copies the four problem fields; the slot's Status stays.
inline void copyProblemFields(const TProblem& from, TProblem& to) {
  to.Divisor = from.Divisor;
  to.Quotient = from.Quotient;
  to.Dividend = from.Dividend;
  to.Remainder = from.Remainder;
}

}  // namespace core
