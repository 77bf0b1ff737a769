// The division worksheets: a question sheet with the first PrintCount
// problems of a table in the page grid, and, when the answer box is ticked,
// an answer sheet with quotients and remainders at the same places. Each
// sheet is one print job of one page.
#pragma once

#include <span>

#include "core/Problem.h"
#include "worksheet/SheetPage.h"

namespace worksheet {

// Raises vcl::EPrinter when the printer fails; a job left half-way is dropped.
void printDivisionSheets(const SheetView& view, std::span<const core::TProblem> table);

}  // namespace worksheet
