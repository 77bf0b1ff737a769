// The teachers' window as its program's entry point sees it, without any
// Qt header.
#pragma once

namespace qtui {

// Shows the teachers' window (worksheets and records) and runs until it is
// closed; needs the application object.
int runTeacherWindow();

}  // namespace qtui
