// The record's folder under the XDG base directories.
#include "records/Location.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace records {
namespace {

// The base directory rules ignore a relative path.
std::optional<std::string> absolute(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value counts as absent; with XDG_DATA_HOME=/data the folder is
  // /data/drimo.
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<Location> locate() {
  if (auto data = absolute("XDG_DATA_HOME")) return Location{*data + "/drimo"};
  if (auto home = absolute("HOME")) return Location{*home + "/.local/share/drimo"};
  return std::nullopt;
}

std::string pupilNameFault(const std::string& name) {
  constexpr std::size_t LongestName = 60;  // bytes: twenty Japanese characters
  if (name.empty()) return "the name is empty";
  // The length is counted in bytes, so a name of twenty three-byte Japanese characters just fits.
  if (name.size() > LongestName) return "the name is longer than 60 bytes";
  // This also keeps out "." and "..", which readdir lists in every folder.
  if (name.front() == '.' || name.front() == '-' || name.front() == ' ' || name.back() == ' ')
    return "the name begins with '.', '-' or a space, or ends with a space";
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      const bool letterOrDigit =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!(letterOrDigit || c == ' ' || c == '_' || c == '-' || c == '.'))
        return "the name holds a character other than letters, digits, spaces, '_', '-' and '.'";
      ++i;
      continue;
    }
    // A whole UTF-8 sequence of two to four bytes, no control character.
    const int length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > name.size()) return "the name is not valid UTF-8";
    for (int k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80)
        return "the name is not valid UTF-8";
    // 0xC2 followed by a byte below 0xA0 encodes U+0080 to U+009F, which are control characters.
    if (c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0)
      return "the name holds a control character";
    i += static_cast<std::size_t>(length);
  }
  return {};
}

Location pupilLocation(const Location& family, const std::string& name) {
  // The name is not checked here, so a caller must have passed it through pupilNameFault first.
  return Location{family.folder + "/pupils/" + name};
}

std::optional<Location> addedPupil(const Location& family, const std::string& name) {
  if (!pupilNameFault(name).empty()) return std::nullopt;
  Location pupil = pupilLocation(family, name);
  struct stat info {};
  // stat follows links, so a link to a folder also counts as an added child.
  if (::stat(pupil.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return pupil;
}

std::vector<std::string> addedPupils(const Location& family) {
  std::vector<std::string> names;
  DIR* folder = ::opendir((family.folder + "/pupils").c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    // Entries whose names could not have been added, and plain files, are skipped.
    if (pupilNameFault(name).empty() && addedPupil(family, name)) names.push_back(name);
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

bool recordingOff(const Location& location) {
  struct stat info {};
  // The mark counts whatever kind of file it is.
  return ::stat(location.offMark().c_str(), &info) == 0;
}

bool makeFolder(const std::string& folder, std::string& cause) {
  // Makes each ancestor in turn: for /home/a/drimo, first /home, then /home/a, then the whole path
  // once find returns npos. The search starts past index 1, so the root slash alone is never a
  // part.
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    // EEXIST is accepted for each part, even when that part is a file; the stat below is what
    // rejects a final path that is not a folder.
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
