// The teachers' worksheet window as its program's entry point sees it,
// without any Qt header.
#pragma once

namespace qtui {

// Shows the worksheet window and runs until it is closed; needs the
// application object.
int runSheetWindow();

}  // namespace qtui
