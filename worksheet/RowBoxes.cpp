/*
 * Keeps the row boxes, the all-rows box and the preset buttons consistent. Each row click moves
 * RowSum by ten and reapplies the enable rules, while the all-rows and clear actions only set rows
 * and leave the counting to each row's nested handler.
 */
#include "worksheet/RowBoxes.h"

#include <algorithm>

namespace worksheet {
namespace {

bool allRowsTicked(const RowBoxView& view) {
  return std::all_of(view.Rows.begin(), view.Rows.end(),
                     [](const vcl::TCheckBox* box) { return box->Checked(); });
}

void applyEnableRules(const RowBoxView& view) {
  const std::int32_t sum = view.RowSum;
  // Button4 is enabled only at exactly 100 (all ten rows), Button7 from 20 (two rows) and Button9
  // from 30 (three rows).
  if (sum < 100) view.Button4.SetEnabled(false);
  if (sum == 100) view.Button4.SetEnabled(true);
  if (sum < 20) view.Button7.SetEnabled(false);
  if (sum > 19) view.Button7.SetEnabled(true);
  if (sum < 30) view.Button9.SetEnabled(false);
  if (sum > 29) view.Button9.SetEnabled(true);
}

}  // namespace

void rowBoxClicked(const RowBoxView& view, const vcl::TCheckBox& box) {
  // Unticking a row unticks the all-rows box, whose handler then disables Button4.
  if (!box.Checked()) view.CheckBox11.SetChecked(false);
  if (allRowsTicked(view)) view.CheckBox11.SetChecked(true);
  // Read again: the nested handlers above may have run in between.
  view.RowSum += box.Checked() ? 10 : -10;
  applyEnableRules(view);
}

void allRowsClicked(const RowBoxView& view) {
  // Each row ticked here runs rowBoxClicked inside the setter, which adds that row's ten.
  if (view.CheckBox11.Checked())
    for (vcl::TCheckBox* row : view.Rows) row->SetChecked(true);
  view.Button4.SetEnabled(view.CheckBox11.Checked());
}

void clearRows(const RowBoxView& view) {
  for (vcl::TCheckBox* row : view.Rows) row->SetChecked(false);
}

}  // namespace worksheet
