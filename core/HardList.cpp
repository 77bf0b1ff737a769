// The 100 built-in hard problems: divisions with a remainder that pupils
// find hardest. Only dividend and divisor are stored; quotient and remainder
// follow from them.
#include "core/ProblemLists.h"

namespace core {
namespace {

// The stored pair is dividend first, then divisor.
struct Pair {
  std::int32_t dividend;
  std::int32_t divisor;
};

// clang-format off
constexpr Pair HardPairs[HardProblemsSize] = {
  {60, 9}, {35, 9}, {60, 7}, {55, 8}, {62, 7}, {15, 8}, {44, 9}, {33, 9}, {20, 9}, {16, 9},
  {30, 8}, {31, 7}, {11, 6}, {51, 7}, {20, 7}, {52, 9}, {13, 8}, {11, 4}, {22, 9}, {20, 6},
  {11, 3}, {61, 9}, {12, 8}, {31, 9}, {71, 8}, {14, 8}, {23, 6}, {13, 7}, {31, 4}, {34, 7},
  {80, 9}, {54, 8}, {32, 9}, {63, 8}, {11, 7}, {10, 6}, {10, 3}, {53, 9}, {61, 8}, {43, 9},
  {20, 8}, {12, 7}, {41, 9}, {62, 8}, {15, 9}, {24, 9}, {10, 4}, {21, 9}, {41, 6}, {11, 8},
  {60, 8}, {41, 7}, {10, 7}, {50, 6}, {21, 6}, {17, 9}, {12, 9}, {11, 9}, {51, 9}, {22, 8},
  {20, 3}, {70, 8}, {25, 9}, {55, 7}, {53, 7}, {10, 9}, {40, 6}, {62, 9}, {42, 9}, {52, 6},
  {50, 9}, {30, 7}, {23, 8}, {31, 8}, {33, 7}, {14, 9}, {70, 9}, {22, 6}, {34, 9}, {50, 7},
  {61, 7}, {52, 8}, {53, 8}, {30, 4}, {32, 7}, {26, 9}, {51, 6}, {54, 7}, {53, 6}, {51, 8},
  {30, 9}, {13, 9}, {40, 9}, {52, 7}, {23, 9}, { 4, 7}, {10, 8}, {40, 7}, {50, 8}, {71, 9},
};
// clang-format on

}  // namespace

// Fills HardProblems only; Problems keeps what it had, and Status in each HardProblems slot stays
// as it was.
void buildHardList(ProblemTables& tables) {
  for (int i = 0; i < HardProblemsSize; ++i) {
    TProblem& p = tables.HardProblems[static_cast<std::size_t>(i)];
    p.Divisor = HardPairs[i].divisor;
    p.Dividend = HardPairs[i].dividend;
  }
  // Set to 100 even though Problems itself is not rewritten here.
  tables.ProblemCount = HardProblemsSize;
  // Quotient and remainder come from integer division: {60, 9} gives 6 remainder 6, and {4, 7}
  // gives 0 remainder 4.
  for (TProblem& p : tables.HardProblems) {
    p.Quotient = p.Dividend / p.Divisor;
    p.Remainder = p.Dividend % p.Divisor;
  }
}

}  // namespace core
