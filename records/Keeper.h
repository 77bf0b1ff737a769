// The writing side of the recorder: opens the file when it can, writes
// batches of events, retries what a locked, read-only or full file refused,
// starts over when the file at the path is no longer the one open (the
// folder deleted, the file replaced), keeps aside at the end what could not
// be written, and reports each kind of fault once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/Location.h"
#include "records/RecordFile.h"
#include "records/RecordWriter.h"

namespace records {

class Keeper {
 public:
  // path is the file (or ":memory:"); the location, when given, is checked
  // for the mark that recording is off before every write.
  Keeper(std::string path, std::optional<Location> location, std::ostream& errors);

  // Writes the pending events, all or none; false leaves them pending.
  bool keep(std::vector<Event>& pending);

  // The last round, as the window closes: waits a moment for a file locked
  // by another program, then keeps what still cannot be written in the side
  // file the next start merges, and says so.
  void finish(std::vector<Event>& pending);

  // From now on, fills the outbox for the school server too. On the thread
  // that keeps, or before it starts.
  void fillOutbox() {
    toServer_ = true;
    if (db_) writer_.emplace(*db_, true);
  }

  Database* database() { return db_ ? &*db_ : nullptr; }

  // Most events kept waiting while the file refuses them; beyond, new ones
  // are dropped.
  static constexpr std::size_t MaxPending = 500000;
  // How long the last round waits for another program's lock.
  static constexpr int FinishWaitMs = 3000;

 private:
  bool ready();
  bool sameFile();
  void mergeKeptAside();
  void remember(const std::vector<Event>& written);
  void fault(const std::string& kind, const std::string& what);
  void writeFaults();
  void close();

  std::string path_;
  std::optional<Location> location_;
  std::ostream& errors_;
  std::optional<Database> db_;
  std::optional<RecordWriter> writer_;
  bool newer_ = false;  // a newer program's file: never written
  bool toServer_ = false;
  bool locked_ = false;       // the last write met another program's lock
  FileId opened_;             // the file open, as it was at the path
  FileId journal_;            // its write-ahead log, as the last write left it
  bool startedOver_ = false;  // a new file was opened at the path
  // What was written of the drills not yet ended: written again when the
  // record starts over in a new file, so no drill is left half there.
  std::vector<Event> unended_;
  bool cutOffEnded_ = false;  // the drills a kill left are ended, once a run
  std::set<std::string> reported_;
  std::vector<std::pair<Moment, std::string>> unwrittenFaults_;
};

}  // namespace records
