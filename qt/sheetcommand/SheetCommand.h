// drimo-worksheet: answers a command line that asks for no sheet (help,
// version, a wrong argument) without the toolkit, and prints an order on a
// hidden main window, through the panel's own handlers, to a PDF file or a
// printer; printing needs the application object.
#pragma once

#include <iosfwd>

#include "command/SheetArguments.h"

namespace command {

enum ExitCode { Printed = 0, NotPrinted = 1, BadCommandLine = 2 };

// Help, version or the error with the usage; not for a print request.
int answerWithoutPrinting(const ParsedArguments& parsed, std::ostream& out, std::ostream& err);

// One print request on a fresh hidden form; what went wrong, if anything,
// goes to err as one line.
int printSheet(const PrintRequest& request, std::ostream& out, std::ostream& err);

}  // namespace command
