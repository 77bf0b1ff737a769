// Where the record lives: $XDG_DATA_HOME/drimo/ (by default
// ~/.local/share/drimo/), the file records.sqlite3 in it, and beside it the
// mark that recording is switched off.
#pragma once

#include <optional>
#include <string>

namespace records {

struct Location {
  std::string folder;  // …/drimo
  std::string file() const { return folder + "/records.sqlite3"; }
  std::string offMark() const { return folder + "/recording-off"; }
};

// From the environment; nullopt when neither XDG_DATA_HOME nor HOME names
// an absolute folder.
std::optional<Location> locate();

// Recording is off while the mark exists.
bool recordingOff(const Location& location);

// Creates the folder and its parents as needed; false and the cause if not.
bool makeFolder(const std::string& folder, std::string& cause);

}  // namespace records
