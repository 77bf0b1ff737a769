/*
 * Builds the working list in Problems. Each builder clears the table, then appends facts in
 * nested-loop order. append writes at index ProblemCount and then raises it, so clearList must run
 * first or the new list would land behind the old one.
 */
#include "core/ProblemLists.h"

namespace core {
namespace {

// The common start of every builder: an empty list over a table whose first
// four fields are all 0, whatever the previous list was. Status stays.
void clearList(ProblemTables& tables) {
  tables.ProblemCount = 0;
  for (TProblem& p : tables.Problems) copyProblemFields(TProblem{}, p);
}

void append(ProblemTables& tables, std::int32_t divisor, std::int32_t quotient,
            std::int32_t dividend, std::int32_t remainder) {
  TProblem& p = tables.Problems[static_cast<std::size_t>(tables.ProblemCount)];
  // The trailing 0 is ignored, since copyProblemFields leaves the slot's Status as it was.
  copyProblemFields({divisor, quotient, dividend, remainder, 0}, p);
  ++tables.ProblemCount;
}

// Rows in visiting order: 1 to 9, then 0.
constexpr int RowOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

}  // namespace

void buildEvenDivisionList(ProblemTables& tables) {
  clearList(tables);
  // Two rounds of 9 divisors × 9 quotients give 162 facts.
  for (int round = 0; round < 2; ++round)
    for (int d = 1; d <= 9; ++d)
      for (int q = 1; q <= 9; ++q) append(tables, d, q, d * q, 0);
}

void buildRemainderList(ProblemTables& tables) {
  clearList(tables);
  // Divisors 2–9, each with 9 quotients and d − 1 remainders, give 36 × 9 = 324 facts; d 7, q 3, r
  // 2 makes 23.
  for (int d = 2; d <= 9; ++d)
    for (int q = 1; q <= 9; ++q)
      for (int r = 1; r < d; ++r) append(tables, d, q, d * q + r, r);
}

void buildMultiplicationList(ProblemTables& tables, const TickedRows& rows) {
  clearList(tables);
  // Row 0 comes last, so with rows 1 and 0 ticked, 0 × 0 sits at index 10.
  for (int t : RowOrder)
    if (rows[static_cast<std::size_t>(t)])
      for (int m = 0; m <= 9; ++m) append(tables, t, m, t * m, 0);
}

void buildMultiplicationListWithoutZero(ProblemTables& tables, const TickedRows& rows) {
  clearList(tables);
  for (int t = 1; t <= 9; ++t)
    if (rows[static_cast<std::size_t>(t)])
      for (int m = 1; m <= 9; ++m) append(tables, t, m, t * m, 0);
}

void leaveOutZeroTimesZero(ProblemTables& tables) {
  auto& list = tables.Problems;
  for (std::int32_t k = 0; k < tables.ProblemCount; ++k) {
    const TProblem& p = list[static_cast<std::size_t>(k)];
    // Divisor holds the row and Quotient holds the multiplier.
    if (p.Divisor != 0 || p.Quotient != 0) continue;
    for (std::int32_t j = k + 1; j < tables.ProblemCount; ++j)
      copyProblemFields(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(j - 1)]);
    --tables.ProblemCount;
    // The freed last slot is zeroed, then only the first 0 × 0 is removed.
    copyProblemFields(TProblem{}, list[static_cast<std::size_t>(tables.ProblemCount)]);
    return;
  }
}

}  // namespace core
