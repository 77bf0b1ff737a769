/*
 * Writes a file all at once. create makes a hidden temporary file beside the target, the caller
 * writes to temporaryPath(), and commit renames it onto the target. discard, or the destructor,
 * removes the temporary file instead. A moved-from object holds an empty temporary path, so only
 * one object removes the file.
 */
#include "command/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace command {
namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // With no slash the temporary file goes in the current folder.
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets under the process's umask.
mode_t newFileMode() {
  // umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<OutputFile> OutputFile::create(const std::string& target, std::string& cause) {
  const std::string name = nameOf(target);
  // A target ending in "/" has an empty name.
  if (name.empty() || name == "." || name == "..") {
    cause = "not a file name";
    return std::nullopt;
  }
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    cause = std::strerror(EISDIR);
    return std::nullopt;
  }
  // Hidden beside the target, on the same file system, so the rename is one step.
  const std::string pattern = folderOf(target) + "." + name + ".XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    cause = std::strerror(errno);
    return std::nullopt;
  }
  // mkstemp creates the file readable by its owner alone; this gives it the mode an ordinary new
  // file would get.
  fchmod(fd, newFileMode());
  // The descriptor is closed, so the caller opens the file again by its path.
  close(fd);
  return OutputFile(target, path.data());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {
  // Emptied so that the moved-from object's destructor leaves the file alone.
  other.temporary_.clear();
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::commit(std::string& cause) {
  if (temporary_.empty()) {
    cause = "nothing to write";
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    cause = std::strerror(errno);
    // A failed rename also removes the temporary file.
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (temporary_.empty()) return;
  std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace command
