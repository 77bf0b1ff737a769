// Opening on demand, writing, retrying, and the faults met on the way.
#include "records/Keeper.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>
#include <utility>

#include "records/PendingFile.h"

namespace records {
namespace {

// How long a write waits for another window's write to end. Another
// window holds the lock for a moment only; the wait is on the recorder's
// own thread, never on a key.
constexpr int BusyMs = 500;

constexpr const char* KeptInMemory = "; the answers are kept in memory and written once it can be";

std::int64_t drillOf(const Event& event) {
  return std::visit([](const auto& e) { return e.drill; }, event);
}

bool isLock(int sqliteCode) {
  const int primary = sqliteCode & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

Keeper::Keeper(std::string path, std::optional<Location> location, std::ostream& errors)
    : path_(std::move(path)), location_(std::move(location)), errors_(errors) {}

void Keeper::fault(const std::string& kind, const std::string& what) {
  if (!reported_.insert(kind).second) return;
  errors_ << "drimo: learning record: " << what << '\n' << std::flush;
  unwrittenFaults_.emplace_back(now(), what);
}

void Keeper::writeFaults() {
  if (unwrittenFaults_.empty()) return;
  Transaction transaction(*db_);
  std::string cause;
  if (!transaction.begin(cause)) return;
  for (const auto& [at, what] : unwrittenFaults_)
    if (!writer_->writeFault(at, what, cause)) return;
  if (transaction.commit(cause)) unwrittenFaults_.clear();
}

void Keeper::close() {
  writer_.reset();
  db_.reset();
}

bool Keeper::sameFile() { return path_ == ":memory:" || fileId(path_) == opened_; }

// What a window closed earlier kept aside goes in first. The side file is
// locked while it is merged, so two windows starting at once merge it once.
void Keeper::mergeKeptAside() {
  const std::string name = pendingName(path_);
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  struct stat named {};
  const bool mine = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                    ::stat(name.c_str(), &named) == 0 && held.st_ino == named.st_ino;
  std::string cause;
  if (mine) {
    const auto kept = readPending(path_, cause);
    if (!kept)
      fault("kept aside", cause + "; it is left as it is");
    else if (writer_->write(*kept, cause))
      ::unlink(name.c_str());
  }
  ::close(fd);
}

bool Keeper::ready() {
  if (db_ && !sameFile()) {
    fault("replaced", path_ +
                          " was removed or replaced while it was open; recording goes on in "
                          "a new file there");
    const FileId journal = fileId(path_ + "-wal");
    close();
    // SQLite leaves the journal of a file moved away under the old name,
    // where it would be read as the new file's: ours goes.
    if (journal != FileId{} && journal == journal_)
      for (const char* suffix : {"-wal", "-shm"}) ::unlink((path_ + suffix).c_str());
    startedOver_ = true;
  }
  if (db_) return true;
  if (newer_) return false;
  std::string cause;
  if (location_ && !makeFolder(location_->folder, cause)) {
    fault("folder", "cannot make the record's folder (" + cause + ")" + KeptInMemory);
    return false;
  }
  OpenedFile opened = openRecordFile(path_, BusyMs, now());
  if (!opened.movedAside.empty()) {
    startedOver_ = true;
    fault("broken", path_ + " could not be read (" + opened.cause + "); it was moved to " +
                        opened.movedAside + " and a new record started");
  }
  if (!opened.db) {
    newer_ = opened.state == SchemaState::Newer;
    locked_ = opened.cause.find("locked") != std::string::npos;
    fault(newer_ ? "newer" : "open",
          path_ + ": " + opened.cause + (newer_ ? "; nothing is recorded into it" : KeptInMemory));
    return false;
  }
  db_ = std::move(opened.db);
  writer_.emplace(*db_, toServer_);
  if (path_ != ":memory:") {
    opened_ = fileId(path_);
    mergeKeptAside();
  }
  // At this program's first open, no drill of its own is in the file yet:
  // any without an end was cut off by a kill or a power cut.
  if (!cutOffEnded_) cutOffEnded_ = writer_->endCutOffDrills(cause);
  return true;
}

void Keeper::remember(const std::vector<Event>& written) {
  for (const Event& event : written) {
    if (std::holds_alternative<DrillEnded>(event)) {
      const std::int64_t drill = drillOf(event);
      std::erase_if(unended_, [&](const Event& e) { return drillOf(e) == drill; });
    } else {
      unended_.push_back(event);
    }
  }
  if (unended_.size() > MaxPending) unended_.clear();
}

bool Keeper::keep(std::vector<Event>& pending) {
  if (path_.empty()) {
    fault("nowhere", "neither XDG_DATA_HOME nor HOME names a folder; nothing is recorded");
    pending.clear();
    return true;
  }

  // Switched off, nothing is written, not even a folder.
  if (location_ && recordingOff(*location_)) {
    pending.clear();
    close();
    return true;
  }
  if (pending.size() > MaxPending) {
    pending.resize(MaxPending);
    fault("backlog", "too many answers wait to be written; later ones are not recorded");
  }
  if (!ready()) {
    if (newer_) pending.clear();  // a newer program's file takes nothing, now or later
    return newer_;
  }
  // A new file at the path gets the drills under way from their start.
  if (std::exchange(startedOver_, false)) {
    pending.insert(pending.begin(), unended_.begin(), unended_.end());
    unended_.clear();
  }
  writeFaults();
  if (pending.empty()) return true;

  std::string cause;
  if (writer_->write(pending, cause)) {
    if (path_ != ":memory:") journal_ = fileId(path_ + "-wal");
    remember(pending);
    pending.clear();
    locked_ = false;
    return true;
  }
  const int code = db_->lastErrorCode();
  locked_ = isLock(code);
  if (isBrokenFile(code)) {
    // Damage found while writing: the file is closed, and the next attempt
    // moves it aside and starts a new one.
    fault("damaged", path_ + " is damaged (" + cause + ")");
    close();
    const std::string target = brokenName(path_, now());
    if (moveAside(path_, target, cause))
      fault("broken", path_ + " was moved to " + target + " and a new record started");
    startedOver_ = true;
    return false;
  }
  fault("write " + std::to_string(code & 0xff), path_ + ": " + cause + KeptInMemory);
  // A connection keeps what it met (a file that was read-only, a folder
  // that was gone): but for a lock, the next round opens the file afresh.
  if (!locked_) close();
  return false;
}

void Keeper::finish(std::vector<Event>& pending) {
  keep(pending);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FinishWaitMs);
  while (!pending.empty() && locked_ && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    keep(pending);
  }
  if (pending.empty() || path_ == ":memory:") return;
  std::string cause;
  if (keepPending(path_, pending, cause))
    errors_ << "drimo: learning record: " << pending.size() << " events could not be written to "
            << path_ << "; they are kept in " << pendingName(path_)
            << " and written into the record when ドリモ next starts\n";
  else
    errors_ << "drimo: learning record: " << pending.size() << " events could not be written to "
            << path_ << " nor kept beside it (" << cause << "); they are lost\n";
  errors_ << std::flush;
  pending.clear();
}

}  // namespace records
