// The facts of a missed sheet, read from a learning record: the program
// that prints one (the command, the worksheet window) fills the order here
// before printing it. Whose record is decided in one place: a record file
// given, a pupil by name, or the account's own. No Qt.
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

// Whose notebook a missed sheet prints.
struct RecordChoice {
  std::string file;   // a record file, such as one brought from another computer
  std::string pupil;  // a pupil by name
  std::string own;    // the account's own record, when neither is given
};

// Fills a missed sheet from the record chosen: the file given (which must
// exist), or the pupil named, or the account's own. A pupil is a child
// added on this computer, else a pupil of the teacher's classes when a
// school server is configured; otherwise the cause says there is neither.
std::optional<std::string> fillMissedSheet(app::SheetOrder& order, const RecordChoice& whose,
                                           const records::Moment& now);

}  // namespace command
