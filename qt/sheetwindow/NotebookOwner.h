// Whose mistake notebook the worksheet window's missed sheet prints, and
// how the program reads it; no Qt, so the program's entry point can hand
// the window its reader.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {
struct SheetOrder;
}

namespace qtui {

// The computer's own record (both empty), a record file, or a pupil by name.
struct NotebookOwner {
  std::string file;
  std::string pupil;
  bool operator==(const NotebookOwner&) const = default;
};

// Puts the notebook of the record chosen into a missed sheet's order; the
// cause when it cannot be read.
using NotebookReader =
    std::function<std::optional<std::string>(app::SheetOrder& order, const NotebookOwner& whose)>;

}  // namespace qtui
