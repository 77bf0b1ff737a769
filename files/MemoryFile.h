// A file that lives in memory only, with a path that opens it, for a library
// that insists on writing to a named file (the toolkit's PDF output): what it
// writes is read back and then written whole, with every step checked.
#pragma once

#include <optional>
#include <string>

namespace files {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // A path that opens this file ("/proc/self/fd/N"); empty if it could not
  // be made.
  const std::string& path() const { return path_; }
  // Everything written to it so far; nothing when it cannot be read.
  std::optional<std::string> contents() const;
  // Whether it has reached the process's file size limit (ulimit -f), past
  // which writes to it fail, even in memory.
  bool atSizeLimit() const;

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace files
