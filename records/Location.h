// Where the record lives: $XDG_DATA_HOME/drimo/ (by default
// ~/.local/share/drimo/), the file records.sqlite3 in it, and beside it the
// mark that recording is switched off. Children who share the computer
// account each have a folder of their own below it, pupils/NAME/, laid out
// the same way; a name is only a label on this computer.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Why a child's name cannot be used (empty when it can): it names a folder,
// so it must be a plain, short, printable name.
std::string pupilNameFault(const std::string& name);

// The record of the child of that name (which must be a usable name),
// whether added or not.
Location pupilLocation(const Location& family, const std::string& name);

// The record of the child of that name if the child was added on this
// computer; nothing otherwise.
std::optional<Location> addedPupil(const Location& family, const std::string& name);

// The children added on this computer, by name in byte order.
std::vector<std::string> addedPupils(const Location& family);

// Creates the folder and its parents as needed; false and the cause if not.
bool makeFolder(const std::string& folder, std::string& cause);

}  // namespace records
