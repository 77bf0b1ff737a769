// Worksheet handlers: page layout, print routines, row boxes, presets and
// printer setup. Each preset builds a list, shuffles it, lays out the page
// and prints, one step after the other, through the same handlers a click on
// the single-step buttons would run; the steps are its row of the sheet
// kinds' table.
#include "app/Form1.h"
#include "app/SheetOrder.h"
#include "worksheet/DivisionSheets.h"
#include "worksheet/FillInSheet.h"
#include "worksheet/PageLayout.h"
#include "worksheet/RowBoxes.h"

namespace app {
namespace {

worksheet::SheetView sheetView(TForm1& f) {
  return {f.Printer, f.Sheet, f.CheckBox12, f.CheckBox13};
}

worksheet::RowBoxView rowBoxView(TForm1& f) {
  return {{&f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox5, &f.CheckBox6,
           &f.CheckBox7, &f.CheckBox8, &f.CheckBox9, &f.CheckBox10},
          f.CheckBox11,
          f.Button4,
          f.Button7,
          f.Button9,
          f.Sheet.RowSum};
}

}  // namespace

// --- Layout ------------------------------------------------------------------

void TForm1::Button1Click(TObject* /*Sender*/) {
  worksheet::layOutPage({SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, Printer, Sheet});
}

void TForm1::SpinEdit1Change(TObject* /*Sender*/) { Sheet.RowsPerPage = SpinEdit1.Value(); }
void TForm1::SpinEdit2Change(TObject* /*Sender*/) { Sheet.ColumnsPerPage = SpinEdit2.Value(); }
void TForm1::SpinEdit3Change(TObject* /*Sender*/) { Sheet.CharsDown = SpinEdit3.Value(); }
void TForm1::SpinEdit4Change(TObject* /*Sender*/) { Sheet.CharsAcross = SpinEdit4.Value(); }

// --- Print routines ----------------------------------------------------------

void TForm1::Button11Click(TObject* /*Sender*/) {
  worksheet::printDivisionSheets(sheetView(*this), Tables.Problems);
}

void TForm1::Button15Click(TObject* /*Sender*/) {
  worksheet::printDivisionSheets(sheetView(*this), Tables.HardProblems);
}

void TForm1::Button2Click(TObject* /*Sender*/) {
  worksheet::printFillInSheets(sheetView(*this), Tables.Problems, Rng);
}

// --- Row boxes ---------------------------------------------------------------

void TForm1::CheckBox1Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox1);
}
void TForm1::CheckBox2Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox2);
}
void TForm1::CheckBox3Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox3);
}
void TForm1::CheckBox4Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox4);
}
void TForm1::CheckBox5Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox5);
}
void TForm1::CheckBox6Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox6);
}
void TForm1::CheckBox7Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox7);
}
void TForm1::CheckBox8Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox8);
}
void TForm1::CheckBox9Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox9);
}
void TForm1::CheckBox10Click(TObject* /*Sender*/) {
  worksheet::rowBoxClicked(rowBoxView(*this), CheckBox10);
}
void TForm1::CheckBox11Click(TObject* /*Sender*/) { worksheet::allRowsClicked(rowBoxView(*this)); }
void TForm1::Button8Click(TObject* /*Sender*/) { worksheet::clearRows(rowBoxView(*this)); }

// --- Printer setup -----------------------------------------------------------

// The printer and paper chosen count from the next layout on.
void TForm1::Button3Click(TObject* /*Sender*/) { PrinterSetupDialog1.Execute(); }

// --- Presets -----------------------------------------------------------------

// Each preset is one row of the sheet kinds' table: its count, boxes, list
// builder, shuffle, spin edits and print routine.
void TForm1::Button4Click(TObject* /*Sender*/) {
  printPreset(*this, sheetKind(SheetKind::Times81));
}
void TForm1::Button9Click(TObject* /*Sender*/) { printPreset(*this, sheetKind(SheetKind::Even90)); }
void TForm1::Button7Click(TObject* /*Sender*/) {
  printPreset(*this, sheetKind(SheetKind::Remainder100));
}
void TForm1::Button10Click(TObject* /*Sender*/) {
  printPreset(*this, sheetKind(SheetKind::Hard100));
}

}  // namespace app
