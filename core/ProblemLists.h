// The list builders: even division, division with a remainder, and the two
// multiplication lists from the ticked times-table rows. Each clears the
// first four fields of all 500 records (Status stays), writes its list from
// record 0 in a fixed order and sets ProblemCount. None draws random numbers.
#pragma once

#include <array>

#include "core/Problem.h"

namespace core {

// Ticked rows: index 1–9 for rows 1–9, index 0 for row 0.
using TickedRows = std::array<bool, 10>;

void buildEvenDivisionList(ProblemTables& tables);                           // 162 records
void buildRemainderList(ProblemTables& tables);                              // 324 records
void buildMultiplicationList(ProblemTables& tables, const TickedRows& rows);  // rows 1…9, 0; ×0–9
void buildMultiplicationListWithoutZero(ProblemTables& tables, const TickedRows& rows);  // 1–9 × 1–9

// Takes the fact 0 × 0 out of the list, the later records moving up one,
// when it is there: whichever factor a fill-in sheet leaves blank, any
// number would be right.
void leaveOutZeroTimesZero(ProblemTables& tables);

// Writes the 100 built-in hard problems into HardProblems (Problems stays)
// and sets ProblemCount to 100.
void buildHardList(ProblemTables& tables);

}  // namespace core
