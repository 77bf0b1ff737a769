// The facts of a missed sheet, read from the learning record: the program
// that prints one (the command, the worksheet window) fills the order here
// before printing it. No Qt.
#pragma once

#include <optional>
#include <string>

#include "app/SheetOrder.h"
#include "records/Events.h"

namespace command {

// Puts the notebook's facts the order asks for into it, due ones first; an
// order of another kind is left as it is. No file yet is an empty notebook.
// The cause when the record cannot be read.
std::optional<std::string> fillNotebookFacts(app::SheetOrder& order, const std::string& recordFile,
                                             const records::Moment& now);

}  // namespace command
