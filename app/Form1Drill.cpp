// Drill handlers: start, next problem, check, results, timers.
#include "app/Form1.h"

namespace app {

void TForm1::Button31Click(TObject* /*Sender*/) {}
void TForm1::Button29Click(TObject* /*Sender*/) {}
void TForm1::Button30Click(TObject* /*Sender*/) {}
void TForm1::Button32Click(TObject* /*Sender*/) {}
void TForm1::Button33Click(TObject* /*Sender*/) {}
void TForm1::Button34Click(TObject* /*Sender*/) {}
void TForm1::Timer1Timer(TObject* /*Sender*/) {}
void TForm1::Timer2Timer(TObject* /*Sender*/) {}

}  // namespace app
