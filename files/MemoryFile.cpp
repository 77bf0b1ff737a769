/*
 * Wraps a memfd, an anonymous file held in memory, whose /proc/self/fd path lets a library open it
 * by name while the object lives; the descriptor is closed with the object. contents reads its
 * whole current size back with pread, and atSizeLimit compares that size with RLIMIT_FSIZE, so a
 * caller can see whether writes stopped at the limit.
 */
#include "files/MemoryFile.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/Temporaries.h"

namespace files {

// If memfd_create fails, fd_ stays negative and path_ stays empty; MFD_CLOEXEC keeps the
// descriptor out of programs started with exec.
MemoryFile::MemoryFile() : fd_(memfd_create("drimo", MFD_CLOEXEC)) {
  if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
  // Past a size limit the writes into it fail rather than end the process.
  prepareSignals();
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> MemoryFile::contents() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return std::nullopt;
  // The buffer is sized from fstat; pread reads at an offset without moving the file position the
  // writing library uses, and a read of 0 bytes before the buffer is full yields nothing.
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

bool MemoryFile::atSizeLimit() const {
  struct stat st {};
  rlimit limit{};
  // Any failing call counts as not at the limit, and RLIM_INFINITY means there is no limit at all.
  if (fd_ < 0 || fstat(fd_, &st) != 0 || getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  return limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(st.st_size) >= limit.rlim_cur;
}

}  // namespace files
