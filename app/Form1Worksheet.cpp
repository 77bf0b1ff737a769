// Worksheet handlers: layout, print routines, row boxes, presets, printer setup.
#include "app/Form1.h"

namespace app {

void TForm1::Button1Click(TObject* /*Sender*/) {}
void TForm1::SpinEdit1Change(TObject* /*Sender*/) {}
void TForm1::SpinEdit2Change(TObject* /*Sender*/) {}
void TForm1::SpinEdit3Change(TObject* /*Sender*/) {}
void TForm1::SpinEdit4Change(TObject* /*Sender*/) {}
void TForm1::Button11Click(TObject* /*Sender*/) {}
void TForm1::Button15Click(TObject* /*Sender*/) {}
void TForm1::Button2Click(TObject* /*Sender*/) {}
void TForm1::CheckBox1Click(TObject* /*Sender*/) {}
void TForm1::CheckBox2Click(TObject* /*Sender*/) {}
void TForm1::CheckBox3Click(TObject* /*Sender*/) {}
void TForm1::CheckBox4Click(TObject* /*Sender*/) {}
void TForm1::CheckBox5Click(TObject* /*Sender*/) {}
void TForm1::CheckBox6Click(TObject* /*Sender*/) {}
void TForm1::CheckBox7Click(TObject* /*Sender*/) {}
void TForm1::CheckBox8Click(TObject* /*Sender*/) {}
void TForm1::CheckBox9Click(TObject* /*Sender*/) {}
void TForm1::CheckBox10Click(TObject* /*Sender*/) {}
void TForm1::CheckBox11Click(TObject* /*Sender*/) {}
void TForm1::Button8Click(TObject* /*Sender*/) {}
void TForm1::Button3Click(TObject* /*Sender*/) {}
void TForm1::Button4Click(TObject* /*Sender*/) {}
void TForm1::Button9Click(TObject* /*Sender*/) {}
void TForm1::Button7Click(TObject* /*Sender*/) {}
void TForm1::Button10Click(TObject* /*Sender*/) {}

}  // namespace app
