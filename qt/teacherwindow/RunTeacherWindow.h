// The teachers' window as its program's entry point sees it, without any
// Qt header.
#pragma once

#include "qt/sheetwindow/NotebookOwner.h"

namespace app {
struct SheetOrder;
}

namespace qtui {

// Shows the teachers' window (worksheets and records) and runs until it is
// closed; needs the application object. readNotebook puts the mistake
// notebook's facts into a missed sheet's order.
int runTeacherWindow(NotebookReader readNotebook);

}  // namespace qtui
