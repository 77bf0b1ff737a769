// Writes events into an open record file, one transaction per batch: the
// rows a drill leaves. It neither opens files nor reports faults; it says
// what SQLite said, and the recorder above decides.
#pragma once

#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"

namespace records {

class RecordWriter {
 public:
  // db must already hold the current schema. With toServer, what is ready
  // for the school server (an answered problem, an ended drill) also goes
  // into the outbox, in the same transaction.
  explicit RecordWriter(Database& db, bool toServer = false);

  // All of the batch, or (on a failure) none of it. Events about a drill
  // the file does not hold (deleted meanwhile, or a file started anew) are
  // passed over: they are no fault.
  bool write(const std::vector<Event>& batch, std::string& cause);

  // Drills a killed program or a power cut left without an end: ended as
  // left at the last moment the record knows of them (and queued, with
  // toServer), so they count as a drill left in the window would.
  bool endCutOffDrills(std::string& cause);

  // A fault of the record, kept where a records page reads it.
  bool writeFault(const Moment& at, const std::string& what, std::string& cause);

  Database& database() { return db_; }

 private:
  bool apply(const Event& event, std::string& cause);
  Statement& statement(int which, std::string& cause);

  Database& db_;
  bool toServer_ = false;
  std::vector<Statement> statements_;
};

}  // namespace records
