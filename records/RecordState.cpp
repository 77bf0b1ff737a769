/*
 * Reports on a record file for whoever looks after it and opens it for reading. openForReading
 * falls back step by step: first a full open (which may bring the file up to date or move a broken
 * file aside), then a read-only open when a newer schema wrote it, then a plain read when writing
 * failed. recordState sums the file and its write-ahead log and lists broken copies found beside
 * it. recordFaults reads the faults table, and switchRecording makes or removes the off mark.
 * Failures are reported through the cause string.
 */
#include "records/RecordState.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace records {
namespace {

// A failed stat gives nullopt, which the callers take to mean the file is not there.
std::optional<std::int64_t> sizeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

// The files beside the record that a broken record was moved to.
std::vector<std::string> brokenFilesBeside(const std::string& file) {
  std::vector<std::string> found;
  const std::size_t slash = file.rfind('/');
  // A bare name with no folder finds nothing rather than scanning the current directory.
  if (slash == std::string::npos) return found;
  const std::string folder = file.substr(0, slash);
  const std::string prefix = file.substr(slash + 1) + ".broken-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  // Keeps every entry whose name starts with the record's own name followed by ".broken-", e.g.
  // "r.db.broken-x" for the record "/f/r.db".
  while (const dirent* entry = ::readdir(dir))
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      found.push_back(folder + "/" + entry->d_name);
  ::closedir(dir);
  // Sorted by name so the list does not depend on the order readdir returns.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

OpenedRecord openForReading(const std::string& file, const Moment& now) {
  OpenedRecord record;
  // Checked first so that nothing is made when there is no file yet.
  if (!sizeOf(file)) return record;
  OpenedFile opened = openRecordFile(file, 2000, now);
  record.movedAside = opened.movedAside;
  record.cause = opened.cause;
  if (opened.db) {
    record.db = std::move(opened.db);
  } else if (opened.state == SchemaState::Newer) {
    record.newer = true;
    // Opened read only, so a newer schema is read without any attempt to change it.
    record.db = Database::open(file, Database::Access::ReadOnly, record.cause);
  } else if (opened.state == SchemaState::Failed) {
    // A record that cannot be written now (read-only, on a full disk or a
    // read-only medium) is still read.
    ReadRecord read = openRecordToRead(file);
    if (read.db) {
      record.db = std::move(read.db);
      // The earlier failure is dropped because the record could be read after all.
      record.cause.clear();
    }
  }
  return record;
}

RecordState recordState(const std::optional<Location>& location, const std::string& file) {
  RecordState state;
  state.file = file;
  // Without a location, recording counts as on; with one, it is off only when recordingOff says
  // so.
  state.recording = !location || !recordingOff(*location);
  // With no file name, no stat is made, so exists stays false and bytes stays 0.
  if (file.empty()) return state;
  const std::optional<std::int64_t> bytes = sizeOf(file);
  state.exists = bytes.has_value();
  // A missing log adds 0. For example, a 40960-byte file with an 8192-byte "-wal" gives 49152.
  state.bytes = bytes.value_or(0) + sizeOf(file + "-wal").value_or(0);
  state.setAside = brokenFilesBeside(file);
  return state;
}

std::vector<Fault> recordFaults(Database& db, int limit, std::string& cause) {
  std::vector<Fault> faults;
  Statement query =
      db.prepare("SELECT at_ms, at_offset, what FROM faults ORDER BY at_ms DESC LIMIT ?1", cause);
  if (!query) return faults;
  query.bind(1, std::int64_t{limit});
  while (query.step())
    faults.push_back(
        {{query.integer(0), static_cast<std::int32_t>(query.integer(1))}, query.text(2)});
  // step() returning false means either the end or an error. done() tells the two apart, so rows
  // read before an error are still returned, with cause set.
  if (!query.done()) cause = db.lastError();
  return faults;
}

bool switchRecording(const Location& location, bool on, std::string& cause) {
  const std::string mark = location.offMark();
  if (on) {
    // Removing a mark that is already gone counts as success, because recording is then on.
    if (::unlink(mark.c_str()) == 0 || errno == ENOENT) return true;
    cause = mark + ": " + std::strerror(errno);
    return false;
  }
  // The folder is made first, so the mark can be created even before any record exists.
  if (!makeFolder(location.folder, cause)) return false;
  // Only the mark's existence matters, so it is left empty. O_NOFOLLOW refuses a symlink at its
  // path.
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    cause = mark + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace records
