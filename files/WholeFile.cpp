#include "files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/Temporaries.h"

namespace files {
namespace {

WriteResult failed(int error) {
  WriteResult r;
  r.error = error;
  r.cause = std::strerror(error);
  return r;
}

WriteResult succeeded() {
  WriteResult r;
  r.written = true;
  return r;
}

// Read-only: no write permission for anyone, or none for this user (root
// may write anything, so only the mode counts for root).
bool readOnly(const std::string& path, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return geteuid() != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// A device or a FIFO: written to as it is, never replaced by a file.
WriteResult writeInPlace(const std::string& path, std::string_view content) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  if (!writeAll(fd, content)) {
    const int error = errno;
    close(fd);
    return failed(error);
  }
  if (close(fd) != 0) return failed(errno);
  return succeeded();
}

// The new content's file in the target's folder while it is written: unnamed
// where the file system can, else under a hidden name until the rename.
class NewFile {
 public:
  explicit NewFile(int dirFd) : dirFd_(dirFd) {}
  // An unnamed file is closed only once linked in (it needs the descriptor);
  // its data is on the disk by then, so a late error of close() loses nothing.
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    dropHiddenName();
  }

  int open() {
    fd_ = openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return fd_;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      hidden_ = temporaryName();
      removeOnSignal(dirFd_, hidden_);
      fd_ = openat(dirFd_, hidden_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ < 0) forgetHiddenName();
      if (fd_ < 0 && errno != EEXIST) break;
    }
    return fd_;
  }

  // Closes the finished file and puts it at the name: false with errno set
  // when it cannot, and then the name holds what it held before.
  bool takeName(const std::string& name, bool nameTaken) {
    if (!hidden_.empty()) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) return false;
    } else {
      if (!nameTaken && linkUnnamed(name)) return true;
      if (!nameTaken && errno != EEXIST) return false;
      // Something holds the name: link beside it, then swap in one step.
      for (int attempt = 0; attempt < 16 && hidden_.empty(); ++attempt) {
        hidden_ = temporaryName();
        removeOnSignal(dirFd_, hidden_);
        if (linkUnnamed(hidden_)) break;
        forgetHiddenName();
        if (errno != EEXIST) return false;
      }
      if (hidden_.empty()) return false;
    }
    if (renameat(dirFd_, hidden_.c_str(), dirFd_, name.c_str()) != 0) return false;
    forgetHiddenName();
    return true;
  }

 private:
  bool linkUnnamed(const std::string& name) {
    // Root may link the descriptor itself; others go through /proc.
    if (linkat(fd_, "", dirFd_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  void forgetHiddenName() {
    forgetOnSignal();
    hidden_.clear();
  }

  void dropHiddenName() {
    if (hidden_.empty()) return;
    const int saved = errno;
    unlinkat(dirFd_, hidden_.c_str(), 0);
    forgetHiddenName();
    errno = saved;
  }

  int dirFd_;
  int fd_ = -1;
  std::string hidden_;
};

struct Folder {
  explicit Folder(const std::string& path)
      : fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

}  // namespace

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

WriteResult writeWhole(const std::string& path, std::string_view content,
                       const WriteOptions& options) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return failed(EISDIR);
  prepareSignals();

  struct stat existing {};
  const bool nameTaken = lstat(path.c_str(), &existing) == 0;
  if (!nameTaken && errno != ENOENT) return failed(errno);
  const bool replacing = nameTaken && S_ISREG(existing.st_mode);
  if (nameTaken && S_ISDIR(existing.st_mode)) return failed(EISDIR);
  if (nameTaken && !replacing && !S_ISLNK(existing.st_mode)) return writeInPlace(path, content);
  if (replacing && !options.replaceReadOnly && readOnly(path, existing)) {
    WriteResult r;
    r.readOnly = true;
    r.cause = "the file is read-only";
    return r;
  }

  const Folder dir(folder);
  if (dir.fd < 0) return failed(errno);
  removeLeftovers(dir.fd);
  NewFile file(dir.fd);
  const int fd = file.open();
  if (fd < 0) return failed(errno);
  if (replacing) {
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (existing.st_uid != geteuid() || existing.st_gid != getegid())
      (void)fchown(fd, existing.st_uid, existing.st_gid);
    if (fchmod(fd, existing.st_mode & 07777) != 0) return failed(errno);
  }
  // The data reaches the disk before the name points at it.
  if (!writeAll(fd, content) || fsync(fd) != 0) return failed(errno);
  if (!file.takeName(name, nameTaken)) return failed(errno);
  // The new name itself reaches the disk; a folder that cannot say so is no
  // reason to call a complete file a failure.
  (void)fsync(dir.fd);
  return succeeded();
}

}  // namespace files
