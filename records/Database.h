// One connection to a record file through SQLite's C API, and its prepared
// statements. Every call reports failure by return value with SQLite's own
// words; nothing throws, so a fault in the record can be kept from the pupil
// by whoever calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace records {

class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  explicit operator bool() const { return statement_ != nullptr; }

  // Binds from 1, left to right; an empty optional binds NULL.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, std::optional<std::int64_t> value);
  Statement& bindNull(int index);

  // One step: true while a row is there to read. done() tells whether the
  // statement ran to its end (and so whether a false was success).
  bool step();
  bool done() const { return code_ == 101; }  // SQLITE_DONE
  int code() const { return code_; }
  // Runs to the end; true when it got there.
  bool run();
  void reset();

  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;
  std::string text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = 0;
};

class Database {
 public:
  // Immutable reads a file that cannot change (a read-only medium) without
  // a journal's shared memory; its path is then a file: URI.
  enum class Access { ReadWrite, ReadOnly, Immutable };

  // Opens (and with ReadWrite creates) the file; ":memory:" gives a private
  // database in memory. Sets no pragmas: see configure.
  static std::optional<Database> open(const std::string& path, Access access, std::string& cause);

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  ~Database();

  // How long a statement waits for another connection's lock.
  void waitForLocks(int ms);
  // WAL, every commit synced, and foreign keys.
  bool configure(std::string& cause);

  bool exec(std::string_view sql, std::string& cause);
  Statement prepare(std::string_view sql, std::string& cause);

  // SQLite's last error, in its words and with its code.
  std::string lastError() const;
  int lastErrorCode() const;
  std::int64_t changes() const;
  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }

 private:
  Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  sqlite3* db_ = nullptr;
  std::string path_;
};

// BEGIN IMMEDIATE … COMMIT, rolled back when left without commit().
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) {}
  ~Transaction();
  bool begin(std::string& cause);
  bool commit(std::string& cause);

 private:
  Database& db_;
  bool open_ = false;
};

}  // namespace records
