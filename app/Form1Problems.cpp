// Problem list handlers: the builders and the shuffles.
#include "app/Form1.h"

namespace app {

void TForm1::Button27Click(TObject* /*Sender*/) {}
void TForm1::Button13Click(TObject* /*Sender*/) {}
void TForm1::Button5Click(TObject* /*Sender*/) {}
void TForm1::Button12Click(TObject* /*Sender*/) {}
void TForm1::Button14Click(TObject* /*Sender*/) {}
void TForm1::Button6Click(TObject* /*Sender*/) {}
void TForm1::Button16Click(TObject* /*Sender*/) {}

}  // namespace app
