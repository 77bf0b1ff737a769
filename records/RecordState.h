// The record itself as a parent or teacher sees it: where the file is, how
// large, whether recording is on, what went wrong with it (faults written
// down by the recorder, broken files set aside); switching recording on and
// off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/Location.h"
#include "records/RecordFile.h"

namespace records {

struct Fault {
  Moment at;
  std::string what;  // as the recorder wrote it
};

struct RecordState {
  std::string file;           // empty when no folder can be found
  bool exists = false;
  std::int64_t bytes = 0;     // the file with its write-ahead log
  bool recording = true;
  std::vector<std::string> setAside;  // broken files moved aside, by name
};

// The record opened for a reader: brought up to date if older, set aside
// and started anew if broken (as the recorder would), read only if a newer
// program wrote it or it cannot be written now. Nothing is made when there
// is no file yet.
struct OpenedRecord {
  std::optional<Database> db;
  bool newer = false;       // read only: written by a newer program
  std::string cause;        // why there is no db, or why it is read only
  std::string movedAside;   // where a broken file went
};
OpenedRecord openForReading(const std::string& file, const Moment& now);

RecordState recordState(const std::optional<Location>& location, const std::string& file);

// The faults the recorder wrote into the record, newest first.
std::vector<Fault> recordFaults(Database& db, int limit, std::string& cause);

// Recording on (the mark removed) or off (the mark made, and the folder
// with it).
bool switchRecording(const Location& location, bool on, std::string& cause);

}  // namespace records
