// Problem list handlers: the builders read the ticked times-table rows from
// the panel's row boxes; the shuffles reseed the generator and stir a table.
#include "app/Form1.h"
#include "core/ProblemLists.h"
#include "core/Shuffle.h"

namespace app {
namespace {

// Row boxes 1–9 stand for rows 1–9, box 10 for row 0.
core::TickedRows tickedRows(const TForm1& form) {
  const TCheckBox* const boxes[] = {&form.CheckBox10, &form.CheckBox1, &form.CheckBox2,
                                    &form.CheckBox3,  &form.CheckBox4, &form.CheckBox5,
                                    &form.CheckBox6,  &form.CheckBox7, &form.CheckBox8,
                                    &form.CheckBox9};
  core::TickedRows rows{};
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = boxes[row]->Checked();
  return rows;
}

}  // namespace

void TForm1::Button27Click(TObject* /*Sender*/) { core::buildEvenDivisionList(Tables); }

void TForm1::Button13Click(TObject* /*Sender*/) { core::buildRemainderList(Tables); }

void TForm1::Button5Click(TObject* /*Sender*/) {
  core::buildMultiplicationList(Tables, tickedRows(*this));
}

void TForm1::Button12Click(TObject* /*Sender*/) {
  core::buildMultiplicationListWithoutZero(Tables, tickedRows(*this));
}

void TForm1::Button14Click(TObject* /*Sender*/) { core::buildHardList(Tables); }

void TForm1::Button6Click(TObject* /*Sender*/) {
  core::shuffleProblems(Tables.Problems, Tables.ProblemCount, Rng);
}

void TForm1::Button16Click(TObject* /*Sender*/) {
  core::shuffleProblems(Tables.HardProblems, Tables.ProblemCount, Rng);
}

}  // namespace app
