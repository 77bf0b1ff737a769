// One connection to the school's PostgreSQL through libpq's C API. Opening
// follows libpq's conventions: the keywords given (from the settings files)
// come first, and libpq fills in the rest from the PG* variables, a service
// file and .pgpass, as psql would. Every statement goes with its values as
// parameters, never pasted into SQL. Waiting for the server can be stopped
// from another thread and never lasts longer than a deadline, so a server
// that has gone quiet never holds up the program's exit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace records::server {

// What libpq answered one statement.
class Result {
 public:
  Result() = default;
  explicit Result(pg_result* result);
  bool ok() const;  // the statement succeeded (with or without rows)
  int rows() const;
  bool null(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  std::string error() const;  // the server's message; empty when ok
  std::string message() const;  // its first line alone (no context)
  std::string state() const;    // its SQLSTATE ("23514": a row broke a check)

 private:
  std::shared_ptr<pg_result> result_;
};

// One statement of a pipeline: prepared (by name) or plain SQL, with its
// values as text (nullopt is NULL).
struct Step {
  std::string prepared;  // a name given to prepare(); empty: sql below
  std::string sql;
  std::vector<std::optional<std::string>> values;
};

class Connection {
 public:
  using Parameters = std::map<std::string, std::string>;

  // Opens with libpq's keywords (host, port, dbname, user, password,
  // sslmode, service, …); an empty map leaves everything to libpq's
  // conventions. stop, when given, ends a wait early (the caller's thread
  // is shutting down). Fails with libpq's words in cause.
  static Connection open(const Parameters& parameters, std::string& cause,
                         const std::atomic<bool>* stop = nullptr);
  // The keywords of a connection string ("host=… port=… user=…"), as
  // tests and administrators write them.
  static std::optional<Parameters> parse(const std::string& conninfo, std::string& cause);

  Connection() = default;
  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&&) noexcept = default;

  explicit operator bool() const { return conn_ != nullptr; }
  pg_conn* handle() const { return conn_.get(); }
  void close() { conn_.reset(); }

  // How long one round of statements may take before the connection is
  // given up (a server that stopped answering).
  std::chrono::milliseconds deadline{60000};

  bool prepare(const std::string& name, const std::string& sql, std::string& cause);
  // One statement; a failed statement gives a Result whose error() says why,
  // a lost connection an empty Result with cause set.
  Result run(const std::string& sql, const std::vector<std::optional<std::string>>& values,
             std::string& cause);
  // The steps sent at once and answered together, in one round trip. True
  // when every step succeeded; else cause names the first failure. The
  // caller puts BEGIN and COMMIT around what must be one transaction.
  bool pipeline(const std::vector<Step>& steps, std::string& cause);
  // A script of several statements (the schema), by the simple protocol.
  bool runScript(const std::string& sql, std::string& cause);

  // The role logged in as, and the server's words for the last failure.
  std::string role() const;
  std::string lastError() const;
  // The SQLSTATE of the step that failed the last pipeline; empty when the
  // connection itself failed.
  const std::string& failedState() const { return failedState_; }

 private:
  struct Finish {
    void operator()(pg_conn* conn) const;
  };
  std::optional<Result> answer(std::string& cause);
  bool collect(std::vector<Result>& results, std::size_t expected, std::string& cause);
  bool wait(bool forWriting, std::chrono::steady_clock::time_point until, std::string& cause);

  std::unique_ptr<pg_conn, Finish> conn_;
  const std::atomic<bool>* stop_ = nullptr;
  std::string failedState_;
};

}  // namespace records::server
