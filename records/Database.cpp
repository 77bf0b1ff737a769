// The thin layer over sqlite3_* calls: open and close, statements, errors.
#include "records/Database.h"

#include <sqlite3.h>

#include <utility>

namespace records {

// Leaves other holding null, so exactly one object finalizes the statement; finalizing null does
// nothing.
Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), code_(other.code_) {}

// The self check keeps a self-move from finalizing the handle it would then keep.
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    code_ = other.code_;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need only live through this call.
  sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
  return *this;
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value) {
  return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

// code_ keeps the result so done() can tell a finished statement from a failed one after a false.
bool Statement::step() {
  code_ = sqlite3_step(statement_);
  return code_ == SQLITE_ROW;
}

// Resets and clears bindings whether or not the end was reached, so the statement is ready for new
// binds.
bool Statement::run() {
  while (step()) {
  }
  const bool ok = done();
  reset();
  return ok;
}

// After clear_bindings every parameter is NULL, so a run that skips a bind stores NULL, not the
// previous value.
void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
  // Checked first because sqlite3_column_int64 reads NULL as 0.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  return integer(column);
}

std::string Statement::text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  // A NULL column gives an empty string; the byte count is taken after the text so it measures
  // that UTF-8 text.
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<Database> Database::open(const std::string& path, Access access,
                                       std::string& cause) {
  sqlite3* db = nullptr;
  // Only ReadWrite may create the file; SQLITE_OPEN_URI makes SQLite read the appended immutable
  // parameter, while path_ keeps the plain path.
  const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                    : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  const std::string name = access == Access::Immutable ? path + "?immutable=1" : path;
  const int code = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // A failed open can still return a handle holding the message, and that handle must be closed.
    cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_extended_result_codes(db, 1);
  return Database(db, path);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

Database::~Database() { sqlite3_close(db_); }

void Database::waitForLocks(int ms) { sqlite3_busy_timeout(db_, ms); }

bool Database::configure(std::string& cause) {
  // A file in memory keeps its memory journal. Each commit reaches the disk
  // before the next: the writes run on a thread of their own, so the wait
  // for the disk never meets a key, and a power cut loses at most the
  // answers of the last moment.
  return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", cause);
}

// Copied because sqlite3_exec needs a terminated string; statements separated by semicolons run in
// turn.
bool Database::exec(std::string_view sql, std::string& cause) {
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  cause = message ? message : lastError();
  sqlite3_free(message);
  return false;
}

Statement Database::prepare(std::string_view sql, std::string& cause) {
  sqlite3_stmt* statement = nullptr;
  // The length is passed, so the view needs no terminator; only the first statement in sql is
  // compiled.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    cause = lastError();
    sqlite3_finalize(statement);
    return Statement();
  }
  return Statement(statement);
}

std::string Database::lastError() const { return sqlite3_errmsg(db_); }
int Database::lastErrorCode() const { return sqlite3_extended_errcode(db_); }
std::int64_t Database::changes() const { return sqlite3_changes64(db_); }

Transaction::~Transaction() {
  if (open_) {
    std::string ignored;
    db_.exec("ROLLBACK", ignored);
  }
}

bool Transaction::begin(std::string& cause) {
  // IMMEDIATE takes the write lock at BEGIN, so any wait for another connection happens here, not
  // midway.
  open_ = db_.exec("BEGIN IMMEDIATE", cause);
  return open_;
}

bool Transaction::commit(std::string& cause) {
  // A failed COMMIT leaves open_ true, so the destructor still rolls back.
  if (!db_.exec("COMMIT", cause)) return false;
  open_ = false;
  return true;
}

}  // namespace records
