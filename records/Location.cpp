// The record's folder under the XDG base directories.
#include "records/Location.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace records {
namespace {

// The base directory rules ignore a relative path.
std::optional<std::string> absolute(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<Location> locate() {
  if (auto data = absolute("XDG_DATA_HOME")) return Location{*data + "/drimo"};
  if (auto home = absolute("HOME")) return Location{*home + "/.local/share/drimo"};
  return std::nullopt;
}

bool recordingOff(const Location& location) {
  struct stat info {};
  return ::stat(location.offMark().c_str(), &info) == 0;
}

bool makeFolder(const std::string& folder, std::string& cause) {
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      cause = part + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    cause = folder + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace records
