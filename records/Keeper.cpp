// Opening on demand, writing, retrying, and the faults met on the way.
#include "records/Keeper.h"

#include <ostream>

#include "records/RecordFile.h"

namespace records {
namespace {

// How long a write waits for another window's write to end. Another
// window holds the lock for a moment only; the wait is on the recorder's
// own thread, never on a key.
constexpr int BusyMs = 500;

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

bool Keeper::ready() {
  if (db_) return true;
  if (newer_) return false;
  std::string cause;
  if (location_ && !makeFolder(location_->folder, cause)) {
    fault("folder", "cannot make the record's folder (" + cause + "); nothing is recorded");
    return false;
  }
  OpenedFile opened = openRecordFile(path_, BusyMs, now());
  if (!opened.movedAside.empty())
    fault("broken", path_ + " could not be read (" + opened.cause + "); it was moved to " +
                        opened.movedAside + " and a new record started");
  if (!opened.db) {
    newer_ = opened.state == SchemaState::Newer;
    fault(newer_ ? "newer" : "open", path_ + ": " + opened.cause + "; nothing is recorded");
    return false;
  }
  db_ = std::move(opened.db);
  writer_.emplace(*db_, toServer_);
  // At this program's first open, no drill of its own is in the file yet:
  // any without an end was cut off by a kill or a power cut.
  if (!cutOffEnded_) cutOffEnded_ = writer_->endCutOffDrills(cause);
  return true;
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
  writeFaults();
  if (pending.empty()) return true;

  std::string cause;
  if (writer_->write(pending, cause)) {
    pending.clear();
    return true;
  }
  if (isBrokenFile(db_->lastErrorCode())) {
    // Damage found while writing: the file is closed, and the next attempt
    // moves it aside and starts a new one.
    fault("damaged", path_ + " is damaged (" + cause + ")");
    close();
    const std::string target = brokenName(path_, now());
    if (moveAside(path_, target, cause))
      fault("broken", path_ + " was moved to " + target + " and a new record started");
    return false;
  }
  fault("write " + std::to_string(db_->lastErrorCode() & 0xff), path_ + ": " + cause + "; the answers are kept and written when it can be");
  return false;
}

}  // namespace records
