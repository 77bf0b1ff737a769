// A file written whole or not at all. A regular file (or a name not yet
// taken, or a symbolic link to a file, which is replaced rather than
// followed) gets the
// new content in an unnamed file beside it that takes the name only once the
// data is on the disk, keeping the earlier file's mode and, where the process
// may, its owner. A failure at any step (a full disk, a size limit, a signal)
// leaves the earlier file as it was and nothing new behind. Anything else at
// the name (a device, a FIFO, or a symbolic link to one, or into /dev or
// /proc as /dev/stdout is) is written to directly, never replaced. The
// content may come in pieces (WholeFileWriter), so nothing of size need
// be held in memory.
// Plain POSIX, no toolkit: every program of the project writes through here.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace files {

struct WriteOptions {
  // A read-only file at the name is replaced too (the user asked for it);
  // otherwise it is refused and kept.
  bool replaceReadOnly = false;
  // The file is the user's alone (0600), whatever it was and the umask says.
  bool privateMode = false;
};

struct WriteResult {
  bool written = false;
  // Refused: the file at the name is read-only and replaceReadOnly was not set.
  bool readOnly = false;
  int error = 0;      // the errno of the failing step, 0 when written or refused
  std::string cause;  // in a few words ("No space left on device"); empty when written

  explicit operator bool() const { return written; }
};

WriteResult writeWhole(const std::string& path, std::string_view content,
                       const WriteOptions& options = {});

// The same, written piece by piece: the name gets the file at finish(), and
// never if a write failed or finish() is not reached.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& path, const WriteOptions& options = {});
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Appends; false once anything has failed (finish() then says what).
  bool write(std::string_view content);
  WriteResult finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes all of content to an open descriptor (standard output, a pipe),
// through short writes and interruptions; false with errno set on failure.
bool writeAll(int fd, std::string_view content);

}  // namespace files
