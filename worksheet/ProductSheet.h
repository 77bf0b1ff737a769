// The plain times-table worksheet: each fact row × multiplier = □, the
// product left blank in a drawn box; the answer sheet prints the product
// where the box stood, framed.
#pragma once

#include <span>

#include "core/Problem.h"
#include "worksheet/SheetPage.h"

namespace worksheet {

// Raises vcl::EPrinter when the printer fails; a job left half-way is dropped.
void printProductSheets(const SheetView& view, std::span<const core::TProblem> table);

}  // namespace worksheet
