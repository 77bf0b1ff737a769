// Opening, and moving a broken file out of the way without destroying it.
#include "records/RecordFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace records {
namespace {

// A new record is made by us, private, before SQLite opens it: its journal
// and shared memory take the file's mode.
void makePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

OpenedFile tryOpen(const std::string& path, int busyMs) {
  OpenedFile opened;
  const bool inMemory = path == ":memory:";
  if (!inMemory) {
    opened.cause = notARegularFile(path);
    if (!opened.cause.empty()) return opened;
    makePrivateFile(path);
    keepPrivate(path);
  }
  auto db = Database::open(path, Database::Access::ReadWrite, opened.cause);
  if (!db) return opened;
  // The version is read before anything is set: a newer program's file is
  // left exactly as it is, journal mode included.
  db->waitForLocks(busyMs);
  opened.state = inspectSchema(*db, opened.cause);
  if (opened.state != SchemaState::Current) return opened;
  // SQLite opens a file it may not write read-only without a word; every
  // write would then fail until the program ends, even once the file is
  // writable again. Refused here, the writer tries again later.
  if (!inMemory && sqlite3_db_readonly(db->handle(), "main") == 1) {
    opened.state = SchemaState::Failed;
    opened.cause = "the file is read-only";
    return opened;
  }
  if (!db->configure(opened.cause)) {
    opened.state =
        isBrokenFile(db->lastErrorCode()) ? SchemaState::NotARecord : SchemaState::Failed;
    return opened;
  }
  opened.state = prepareSchema(*db, opened.cause);
  if (opened.state == SchemaState::Current) opened.db = std::move(db);
  return opened;
}

// "file:" and the path with what a URI reserves escaped.
std::string fileUri(const std::string& path) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 0xf];
    }
  }
  return uri;
}

// Whether the file holds the record's tables (a file with none, made but
// never written, holds no drills).
bool holdsTables(Database& db, bool& ok) {
  std::string cause;
  Statement s = db.prepare("SELECT count(*) FROM sqlite_schema WHERE name = 'drills'", cause);
  ok = s && s.step();
  return ok && s.integer(0) > 0;
}

}  // namespace

std::string notARegularFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return S_ISDIR(info.st_mode) ? "a folder, not a record file" : "not a regular file";
}

void keepPrivate(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
    return;
  if ((info.st_mode & 077) != 0) ::chmod(path.c_str(), info.st_mode & 0700);
  const bool writable = (info.st_mode & S_IWUSR) != 0;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = path + suffix;
    struct stat sideInfo {};
    if (::lstat(side.c_str(), &sideInfo) != 0 || !S_ISREG(sideInfo.st_mode) ||
        sideInfo.st_uid != ::geteuid())
      continue;
    const mode_t wanted = writable ? 0600 : (sideInfo.st_mode & 0600);
    if ((sideInfo.st_mode & 07777) != wanted) ::chmod(side.c_str(), wanted);
  }
}

FileId fileId(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino)};
}

ReadRecord openRecordToRead(const std::string& path) {
  ReadRecord record;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) record.cause = std::strerror(errno);
    return record;
  }
  if (!S_ISREG(info.st_mode)) {
    record.cause = notARegularFile(path);
    return record;
  }
  if (info.st_size == 0) return record;
  // Read as any reader would; where that needs a write (the shared memory
  // of the journal, on a read-only folder, a full disk or a read-only
  // medium), read the file as one that cannot change.
  for (const auto access : {Database::Access::ReadOnly, Database::Access::Immutable}) {
    const std::string name = access == Database::Access::Immutable ? fileUri(path) : path;
    auto db = Database::open(name, access, record.cause);
    if (!db) continue;
    db->waitForLocks(2000);
    const SchemaState state = inspectSchema(*db, record.cause);
    if (state == SchemaState::NotARecord) {
      record.cause = "the record is damaged (" + record.cause + ")";
      return record;
    }
    if (state == SchemaState::Failed) continue;
    bool ok = false;
    const bool tables = holdsTables(*db, ok);
    if (!ok) {
      record.cause = db->lastError();
      continue;
    }
    record.cause.clear();
    record.newer = state == SchemaState::Newer;
    if (tables || record.newer) record.db = std::move(db);
    return record;
  }
  return record;
}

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
