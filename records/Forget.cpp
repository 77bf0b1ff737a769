// The rows go by DELETE inside the file rather than by deleting the file, so
// a window open at the moment goes on recording its next drill into it.
#include "records/Forget.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "records/Database.h"
#include "records/Schema.h"

namespace records {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool removeBrokenCopies(const Location& location, std::string& cause) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(location.folder.c_str()), ::closedir);
  if (!folder) return errno == ENOENT || (cause = location.folder + ": " + std::strerror(errno), false);
  const std::string prefix = "records.sqlite3.broken-";
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    // Broken copies, and the answers a window kept aside when it closed.
    if (name.compare(0, prefix.size(), prefix) != 0 && name != "records.sqlite3.pending") continue;
    const std::string path = location.folder + "/" + name;
    if (::unlink(path.c_str()) != 0) {
      cause = path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool emptyRecordFile(const std::string& path, std::string& cause) {
  auto db = Database::open(path, Database::Access::ReadWrite, cause);
  if (!db) return false;
  db->waitForLocks(5000);
  const SchemaState state = prepareSchema(*db, cause);
  if (state == SchemaState::Newer) return false;
  if (state == SchemaState::NotARecord) {
    // Unreadable as a record: nothing in it can be kept, the file goes.
    db.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    return true;
  }
  if (state != SchemaState::Current) return false;
  db->waitForLocks(5000);
  return db->configure(cause) &&
         db->exec("PRAGMA secure_delete = ON;"
                  "BEGIN IMMEDIATE;"
                  "DELETE FROM wrong_digits; DELETE FROM problems; DELETE FROM drills;"
                  "DELETE FROM faults; DELETE FROM outbox;"
                  "COMMIT;"
                  "VACUUM;"
                  "PRAGMA wal_checkpoint(TRUNCATE);",
                  cause);
}

}  // namespace

bool forgetEverything(const Location& location, std::string& cause) {
  if (exists(location.file()) && !emptyRecordFile(location.file(), cause)) return false;
  return removeBrokenCopies(location, cause);
}

}  // namespace records
