// Opens the record file for writing and deals with what may be found there:
// no folder yet (made), a file of random bytes or another program's
// database (moved aside under a dated name, and a new one started), a file
// of a newer version (left as it is: nothing is written), anything but a
// regular file (refused at once), a file that cannot be written (refused,
// so the writer tries again later). The record and its journal are the
// pupil's alone: mode 0600. Opening to read changes nothing.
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
  std::string cause;       // why not, when db is empty
  std::string movedAside;  // where a broken file went, when it did
};

// path ":memory:" gives a record in memory.
OpenedFile openRecordFile(const std::string& path, int busyMs, const Moment& at);

// The record opened for reading only: never made, moved, migrated or
// written, so it can be read from a read-only folder, a full disk or a
// read-only medium. No db and no cause: nothing is recorded yet (no file,
// or an empty one). A damaged file is said to be damaged.
struct ReadRecord {
  std::optional<Database> db;
  bool newer = false;  // written by a newer program: read as far as it can be
  std::string cause;
};
ReadRecord openRecordToRead(const std::string& path);

// Why the path cannot be a record (a folder, a FIFO, a device); empty when
// it is a regular file or nothing yet.
std::string notARegularFile(const std::string& path);

// Takes the record's group and other permissions away, and makes a journal
// or shared-memory file of this user's that is no longer writable writable
// again (one left read-only by a fault of the record file's own mode).
void keepPrivate(const std::string& path);

// The device and inode of the file at the path; {0, 0} when there is none.
struct FileId {
  unsigned long long device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};
FileId fileId(const std::string& path);

// The dated name a broken file is moved to: records.sqlite3.broken-20261217-061502.
std::string brokenName(const std::string& path, const Moment& at);

// Renames a broken file, its journal with it; false and the cause if not.
bool moveAside(const std::string& path, const std::string& target, std::string& cause);

// SQLite's word that a file is damaged or no database at all.
bool isBrokenFile(int sqliteCode);

}  // namespace records
