// Opens the record file for writing and deals with what may be found there:
// no folder yet (made), a file of random bytes or another program's
// database (moved aside under a dated name, and a new one started), a file
// of a newer version (left as it is: nothing is written).
#pragma once

#include <optional>
#include <string>

#include "records/Database.h"
#include "records/Events.h"
#include "records/Schema.h"

namespace records {

struct OpenedFile {
  std::optional<Database> db;  // set when ready to write
  SchemaState state = SchemaState::Failed;
  std::string cause;           // why not, when db is empty
  std::string movedAside;      // where a broken file went, when it did
};

// path ":memory:" gives a record in memory.
OpenedFile openRecordFile(const std::string& path, int busyMs, const Moment& at);

// The dated name a broken file is moved to: records.sqlite3.broken-20261217-061502.
std::string brokenName(const std::string& path, const Moment& at);

// Renames a broken file, its journal with it; false and the cause if not.
bool moveAside(const std::string& path, const std::string& target, std::string& cause);

// SQLite's word that a file is damaged or no database at all.
bool isBrokenFile(int sqliteCode);

}  // namespace records
