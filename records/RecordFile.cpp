// Opening, and moving a broken file out of the way without destroying it.
#include "records/RecordFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace records {
namespace {

OpenedFile tryOpen(const std::string& path, int busyMs) {
  OpenedFile opened;
  auto db = Database::open(path, Database::Access::ReadWrite, opened.cause);
  if (!db) return opened;
  // The version is read before anything is set: a newer program's file is
  // left exactly as it is, journal mode included.
  db->waitForLocks(busyMs);
  opened.state = inspectSchema(*db, opened.cause);
  if (opened.state != SchemaState::Current) return opened;
  if (!db->configure(opened.cause)) {
    opened.state = isBrokenFile(db->lastErrorCode()) ? SchemaState::NotARecord
                                                     : SchemaState::Failed;
    return opened;
  }
  opened.state = prepareSchema(*db, opened.cause);
  if (opened.state == SchemaState::Current) opened.db = std::move(db);
  return opened;
}

}  // namespace

bool moveAside(const std::string& path, const std::string& target, std::string& cause) {
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    cause = path + ": " + std::strerror(errno);
    return false;
  }
  // The journal belongs to the broken file and goes with it; the shared
  // memory index is rebuilt from nothing.
  std::rename((path + "-wal").c_str(), (target + "-wal").c_str());
  ::unlink((path + "-shm").c_str());
  return true;
}

bool isBrokenFile(int sqliteCode) {
  const int primary = sqliteCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string brokenName(const std::string& path, const Moment& at) {
  const std::time_t seconds = static_cast<std::time_t>(at.ms / 1000 + at.offsetMinutes * 60);
  std::tm t{};
  gmtime_r(&seconds, &t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
  return path + ".broken-" + stamp;
}

OpenedFile openRecordFile(const std::string& path, int busyMs, const Moment& at) {
  OpenedFile opened = tryOpen(path, busyMs);
  if (opened.state != SchemaState::NotARecord || path == ":memory:") return opened;

  const std::string why = opened.cause;
  std::string target = brokenName(path, at);
  // A second breakage within the same second keeps the first one's copy.
  for (int n = 2; ::access(target.c_str(), F_OK) == 0; ++n)
    target = brokenName(path, at) + "-" + std::to_string(n);
  if (!moveAside(path, target, opened.cause)) return opened;
  opened = tryOpen(path, busyMs);
  opened.movedAside = target;
  if (opened.db) opened.cause = why;
  return opened;
}

}  // namespace records
