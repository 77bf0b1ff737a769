#include "files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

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

// Opened to be written as it is (a device, a FIFO, a file behind /dev/stdout),
// never replaced; a regular file behind it starts empty, as with any writer.
int openInPlace(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// A symbolic link stands for what it points at when that is no file of
// its own (a device, a FIFO) or lies in /dev or /proc: /dev/stdout, /dev/fd/1.
bool linkToSomethingElse(const std::string& path) {
  if (path.starts_with("/dev/") || path.starts_with("/proc/")) return true;
  char target[4096];
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  if (n > 0) {
    const std::string_view to(target, static_cast<std::size_t>(n));
    if (to.starts_with("/dev/") || to.starts_with("/proc/")) return true;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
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
    if (fd_ >= 0) {
      holdWhileWriting(fd_);
      return fd_;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      hidden_ = temporaryName();
      removeOnSignal(dirFd_, hidden_);
      fd_ = openat(dirFd_, hidden_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ >= 0) holdWhileWriting(fd_);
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

struct WholeFileWriter::State {
  State(const std::string& path, const WriteOptions& options);

  WriteResult result;  // a failure met on the way; written is left false
  int inPlaceFd = -1;  // a device, a FIFO: written as it is
  std::string name;
  bool nameTaken = false;
  std::optional<Folder> dir;
  std::optional<NewFile> file;
  int fd = -1;

  bool fail(int error) {
    result = failed(error);
    return false;
  }
  bool ok() const { return result.cause.empty(); }
};

WholeFileWriter::State::State(const std::string& path, const WriteOptions& options) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    fail(EISDIR);
    return;
  }
  prepareSignals();

  struct stat existing {};
  nameTaken = lstat(path.c_str(), &existing) == 0;
  if (!nameTaken && errno != ENOENT) {
    fail(errno);
    return;
  }
  const bool replacing = nameTaken && S_ISREG(existing.st_mode);
  if (nameTaken && S_ISDIR(existing.st_mode)) {
    fail(EISDIR);
    return;
  }
  if (nameTaken && !replacing && (!S_ISLNK(existing.st_mode) || linkToSomethingElse(path))) {
    inPlaceFd = openInPlace(path);
    if (inPlaceFd < 0) fail(errno);
    return;
  }
  if (replacing && !options.replaceReadOnly && readOnly(path, existing)) {
    result.readOnly = true;
    result.cause = "the file is read-only";
    return;
  }

  dir.emplace(folder);
  if (dir->fd < 0) {
    fail(errno);
    return;
  }
  removeLeftovers(dir->fd);
  file.emplace(dir->fd);
  fd = file->open();
  if (fd < 0) {
    fail(errno);
    return;
  }
  if (replacing) {
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (existing.st_uid != geteuid() || existing.st_gid != getegid())
      (void)fchown(fd, existing.st_uid, existing.st_gid);
    if (!options.privateMode && fchmod(fd, existing.st_mode & 07777) != 0) fail(errno);
  }
  if (options.privateMode && fchmod(fd, 0600) != 0) fail(errno);
}

WholeFileWriter::WholeFileWriter(const std::string& path, const WriteOptions& options)
    : state_(std::make_unique<State>(path, options)) {}

WholeFileWriter::~WholeFileWriter() {
  if (state_->inPlaceFd >= 0) close(state_->inPlaceFd);
}

bool WholeFileWriter::write(std::string_view content) {
  State& s = *state_;
  if (!s.ok()) return false;
  const int fd = s.inPlaceFd >= 0 ? s.inPlaceFd : s.fd;
  return writeAll(fd, content) || s.fail(errno);
}

WriteResult WholeFileWriter::finish() {
  State& s = *state_;
  if (!s.ok()) return s.result;
  if (s.inPlaceFd >= 0) {
    const int fd = std::exchange(s.inPlaceFd, -1);
    if (close(fd) != 0) return failed(errno);
    return succeeded();
  }
  // The data reaches the disk before the name points at it.
  if (fsync(s.fd) != 0) return failed(errno);
  if (!s.file->takeName(s.name, s.nameTaken)) return failed(errno);
  // The new name itself reaches the disk; a folder that cannot say so is no
  // reason to call a complete file a failure.
  (void)fsync(s.dir->fd);
  return succeeded();
}

WriteResult writeWhole(const std::string& path, std::string_view content,
                       const WriteOptions& options) {
  WholeFileWriter writer(path, options);
  writer.write(content);
  return writer.finish();
}

}  // namespace files
