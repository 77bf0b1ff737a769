// The times-table row boxes of the worksheet panel, the "全部" box and the
// clear button: they keep RowSum at ten times the ticked rows and enable a
// preset only when enough rows are ticked for it. Changing a box from code
// runs its click handler inside the setter, so these handlers nest.
#pragma once

#include <array>
#include <cstdint>

#include "vcl/Controls.h"

namespace worksheet {

// What the row box handlers read and write.
struct RowBoxView {
  std::array<vcl::TCheckBox*, 10> Rows;  // CheckBox1 … CheckBox9 (rows 1–9), CheckBox10 (row 0)
  vcl::TCheckBox& CheckBox11;            // all rows
  vcl::TButton& Button4;                 // preset needing all ten rows
  vcl::TButton& Button7;                 // preset needing two rows
  vcl::TButton& Button9;                 // preset needing three rows
  std::int32_t& RowSum;
};

// CheckBox1Click … CheckBox10Click for the box that changed.
void rowBoxClicked(const RowBoxView& view, const vcl::TCheckBox& box);
// CheckBox11Click: ticking it ticks every row, one after the other.
void allRowsClicked(const RowBoxView& view);
// Button8Click: unticks every row, one after the other.
void clearRows(const RowBoxView& view);

}  // namespace worksheet
