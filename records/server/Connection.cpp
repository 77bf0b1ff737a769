// libpq in non-blocking mode: every wait is a poll() in short slices, so a
// stop from another thread or the deadline ends it; statements go in
// pipeline mode, so a batch costs one round trip however far the server is.
#include "records/server/Connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace records::server {
namespace {

// The longest single poll(); the stop flag and the deadline are checked between slices, so a stop
// is seen within about this long.
constexpr std::chrono::milliseconds Slice{100};
// How long opening may take when the settings name no connect_timeout.
constexpr std::chrono::seconds ConnectDeadline{15};

// Strips trailing newlines and spaces from libpq's text; a null message becomes empty.
std::string trimmedMessage(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

// Copies of a Result share the one libpq result, freed by PQclear when the last copy goes.
Result::Result(pg_result* result) : result_(result, PQclear) {}

// Only command and row results are success; an empty Result, meaning no answer, is a failure.
bool Result::ok() const {
  if (!result_) return false;
  const ExecStatusType status = PQresultStatus(result_.get());
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int Result::rows() const { return result_ ? PQntuples(result_.get()) : 0; }

// An empty Result reads as null in every cell, so text gives "" and integer gives 0.
bool Result::null(int row, int column) const {
  return !result_ || PQgetisnull(result_.get(), row, column);
}

std::string Result::text(int row, int column) const {
  return null(row, column) ? std::string() : std::string(PQgetvalue(result_.get(), row, column));
}

// Null cells also read as 0, so a caller that must tell null from zero checks null first.
std::int64_t Result::integer(int row, int column) const {
  return null(row, column) ? 0 : std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

// Empty on success; otherwise the whole trimmed error text, or fixed words when there was no
// result at all.
std::string Result::error() const {
  if (!result_) return "no answer from the server";
  return ok() ? std::string() : trimmedMessage(PQresultErrorMessage(result_.get()));
}

// Only the primary message, without error()'s detail and context lines; falls back to error() when
// that field is missing.
std::string Result::message() const {
  if (!result_ || ok()) return error();
  const char* primary = PQresultErrorField(result_.get(), PG_DIAG_MESSAGE_PRIMARY);
  return primary ? trimmedMessage(primary) : error();
}

// The five-character SQLSTATE of a failed result, empty when there is none.
std::string Result::state() const {
  const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

void Connection::Finish::operator()(pg_conn* conn) const { PQfinish(conn); }

// Starts the connection without blocking, then drives PQconnectPoll, each time waiting on the
// socket in the direction the last poll asked for, until the connection is up or fails, the
// deadline passes or stop is set.
Connection Connection::open(const Parameters& parameters, std::string& cause,
                            const std::atomic<bool>* stop) {
  std::vector<const char*> keywords;
  std::vector<const char*> values;
  for (const auto& [keyword, value] : parameters) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  // libpq finds the end of both arrays by this null entry.
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  Connection connection;
  // expand_dbname 0: a database name is a name, never a connection string.
  connection.conn_.reset(PQconnectStartParams(keywords.data(), values.data(), 0));
  // Kept for every later wait on this connection, not only for opening.
  connection.stop_ = stop;
  auto timeout = ConnectDeadline;
  // Read as whole seconds with a floor of 2: "30" gives 30 s, while "0" or text that is not a
  // number gives 2 s.
  if (auto given = parameters.find("connect_timeout"); given != parameters.end())
    timeout = std::chrono::seconds(std::max(2L, std::strtol(given->second.c_str(), nullptr, 10)));
  const auto until = std::chrono::steady_clock::now() + timeout;

  pg_conn* conn = connection.conn_.get();
  if (!conn) {
    cause = "out of memory";
    return {};
  }
  // The first wait after PQconnectStartParams is for the socket to become writable.
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (PQstatus(conn) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
         status != PGRES_POLLING_FAILED) {
    if (!connection.wait(status == PGRES_POLLING_WRITING, until, cause)) return {};
    status = PQconnectPoll(conn);
  }
  if (PQstatus(conn) != CONNECTION_OK) {
    cause = trimmedMessage(PQerrorMessage(conn));
    return {};
  }
  // The server's notices ("already exists, skipping") are not for the pupil's terminal.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  // Non-blocking sends let collect and answer flush in steps instead of stalling on a full socket
  // buffer.
  if (PQsetnonblocking(conn, 1) != 0) {
    cause = trimmedMessage(PQerrorMessage(conn));
    return {};
  }
  return connection;
}

// Only options the text gives a value are kept, so open sees connect_timeout only when the text
// names it.
std::optional<Connection::Parameters> Connection::parse(const std::string& conninfo,
                                                       std::string& cause) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  if (!options) {
    cause = error ? trimmedMessage(error) : "out of memory";
    PQfreemem(error);
    return std::nullopt;
  }
  Parameters parameters;
  for (PQconninfoOption* option = options; option->keyword; ++option)
    if (option->val) parameters[option->keyword] = option->val;
  PQconninfoFree(options);
  return parameters;
}

// Always polls for reading as well, so input that arrives while flushing also ends the wait;
// false, with cause set, on stop, deadline, a lost socket or a poll error.
bool Connection::wait(bool forWriting, std::chrono::steady_clock::time_point until,
                      std::string& cause) {
  for (;;) {
    if (stop_ && stop_->load()) {
      cause = "stopped";
      return false;
    }
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::milliseconds(0)) {
      cause = "the server did not answer in time";
      return false;
    }
    pollfd descriptor{PQsocket(conn_.get()), static_cast<short>(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    if (descriptor.fd < 0) {
      cause = trimmedMessage(PQerrorMessage(conn_.get()));
      return false;
    }
    // Rounded up by one so the slice never reaches 0 and spins: with 0.4 ms left, the cast gives 0
    // and the slice is 1 ms; with 40 ms left it is 41 ms.
    const auto slice = std::min<std::chrono::milliseconds>(
        Slice, std::chrono::duration_cast<std::chrono::milliseconds>(left) + std::chrono::milliseconds(1));
    const int ready = ::poll(&descriptor, 1, static_cast<int>(slice.count()));
    if (ready > 0) return true;
    // An interrupted poll just loops again, checking stop and the deadline once more.
    if (ready < 0 && errno != EINTR) {
      cause = "poll failed";
      return false;
    }
  }
}

// Reads the pipeline's results up to its sync marker and keeps one Result per step; the deadline
// counts from this call.
bool Connection::collect(std::vector<Result>& results, std::size_t expected, std::string& cause) {
  pg_conn* conn = conn_.get();
  const auto until = std::chrono::steady_clock::now() + deadline;
  Result current;
  bool got = false;  // a result of the current step has come
  for (;;) {
    const int flushed = PQflush(conn);
    if (flushed < 0) break;
    // Waits for writing as well only while PQflush reports data still unsent.
    if (PQisBusy(conn)) {
      if (!wait(flushed == 1, until, cause)) return false;
      if (!PQconsumeInput(conn)) break;
      continue;
    }
    PGresult* raw = PQgetResult(conn);
    // A null result ends one step; a step that gave any result adds it, with at most expected kept
    // in all.
    if (!raw) {
      // The end of one step's results.
      if (got && results.size() < expected) results.push_back(current);
      got = false;
      if (PQstatus(conn) == CONNECTION_BAD) break;
      continue;
    }
    if (PQresultStatus(raw) == PGRES_PIPELINE_SYNC) {
      PQclear(raw);
      // Succeeds only when every step gave a result.
      return results.size() == expected || (cause = "the server's answers did not match", false);
    }
    // A step's first failure is its answer; otherwise its last result.
    Result result(raw);
    // The kept result is replaced only while it is still a success.
    if (!got || current.ok()) current = result;
    got = true;
  }
  cause = trimmedMessage(PQerrorMessage(conn));
  if (cause.empty()) cause = "the connection was lost";
  return false;
}

// Sends every step and then one sync before reading anything. A failed send or read closes the
// connection; a failing statement leaves it open and puts its SQLSTATE in failedState_.
bool Connection::pipeline(const std::vector<Step>& steps, std::string& cause) {
  // Cleared first so that the state of an earlier failure does not outlive this call.
  failedState_.clear();
  pg_conn* conn = conn_.get();
  if (!conn) {
    cause = "not connected";
    return false;
  }
  if (!PQenterPipelineMode(conn)) {
    cause = trimmedMessage(PQerrorMessage(conn));
    return false;
  }
  bool sent = true;
  for (const Step& step : steps) {
    std::vector<const char*> values;
    // An empty optional is sent as SQL NULL; every value goes as text, and the server infers its
    // type.
    for (const auto& value : step.values) values.push_back(value ? value->c_str() : nullptr);
    const int count = static_cast<int>(values.size());
    sent = step.prepared.empty()
               ? PQsendQueryParams(conn, step.sql.c_str(), count, nullptr, values.data(), nullptr,
                                   nullptr, 0)
               : PQsendQueryPrepared(conn, step.prepared.c_str(), count, values.data(), nullptr,
                                     nullptr, 0);
    if (!sent) break;
  }
  std::vector<Result> results;
  if (!sent || !PQpipelineSync(conn)) {
    cause = trimmedMessage(PQerrorMessage(conn));
    close();
    return false;
  }
  if (!collect(results, steps.size(), cause)) {
    close();
    return false;
  }
  // Left only after the sync has been read, when no results remain pending.
  PQexitPipelineMode(conn);
  // The first failing step, in order, gives cause and state.
  for (const Result& result : results)
    if (!result.ok()) {
      cause = result.error();
      failedState_ = result.state();
      return false;
    }
  return true;
}

// Collects one statement's results; a timeout, stop or lost connection closes the connection.
std::optional<Result> Connection::answer(std::string& cause) {
  pg_conn* conn = conn_.get();
  const auto until = std::chrono::steady_clock::now() + deadline;
  std::optional<Result> answer;
  for (;;) {
    const int flushed = PQflush(conn);
    if (flushed < 0) break;
    if (PQisBusy(conn)) {
      if (!wait(flushed == 1, until, cause)) {
        close();
        return std::nullopt;
      }
      if (!PQconsumeInput(conn)) break;
      continue;
    }
    PGresult* raw = PQgetResult(conn);
    if (!raw) {
      // Reaching the end with no result at all counts as a lost connection.
      if (PQstatus(conn) == CONNECTION_BAD || !answer) break;
      if (!answer->ok()) cause = answer->error();
      return answer;
    }
    // The first failure is the answer; otherwise the last result.
    Result result(raw);
    if (!answer || answer->ok()) answer = result;
  }
  cause = trimmedMessage(PQerrorMessage(conn));
  if (cause.empty()) cause = "the connection was lost";
  close();
  return std::nullopt;
}

Result Connection::run(const std::string& sql,
                       const std::vector<std::optional<std::string>>& values, std::string& cause) {
  pg_conn* conn = conn_.get();
  if (!conn) {
    cause = "not connected";
    return {};
  }
  std::vector<const char*> raw;
  for (const auto& value : values) raw.push_back(value ? value->c_str() : nullptr);
  if (!PQsendQueryParams(conn, sql.c_str(), static_cast<int>(raw.size()), nullptr, raw.data(),
                         nullptr, nullptr, 0)) {
    cause = trimmedMessage(PQerrorMessage(conn));
    return {};
  }
  // After a lost connection the caller gets an empty Result, whose ok() is false.
  return answer(cause).value_or(Result());
}

bool Connection::prepare(const std::string& name, const std::string& sql, std::string& cause) {
  pg_conn* conn = conn_.get();
  if (!conn) {
    cause = "not connected";
    return false;
  }
  if (!PQsendPrepare(conn, name.c_str(), sql.c_str(), 0, nullptr)) {
    cause = trimmedMessage(PQerrorMessage(conn));
    return false;
  }
  const std::optional<Result> result = answer(cause);
  return result && result->ok();
}

// A plain query, so one text may hold many statements; with blocking on, the deadline and the stop
// flag play no part here.
bool Connection::runScript(const std::string& sql, std::string& cause) {
  pg_conn* conn = conn_.get();
  if (!conn) {
    cause = "not connected";
    return false;
  }
  // An administrator's one-off script: waiting here is fine.
  PQsetnonblocking(conn, 0);
  bool ok = true;
  if (!PQsendQuery(conn, sql.c_str())) {
    cause = trimmedMessage(PQerrorMessage(conn));
    ok = false;
  }
  // Only the first failing statement's words go to cause; the loop still reads every later result.
  while (PGresult* raw = ok ? PQgetResult(conn) : nullptr) {
    Result result(raw);
    if (!result.ok() && ok) {
      ok = false;
      cause = result.error();
    }
  }
  // Drain whatever follows a failure.
  while (PGresult* raw = PQgetResult(conn)) PQclear(raw);
  // Blocking is turned off again before run and pipeline are used.
  PQsetnonblocking(conn, 1);
  return ok;
}

// The user name libpq connected as; empty without a connection.
std::string Connection::role() const {
  return conn_ ? std::string(PQuser(conn_.get())) : std::string();
}

std::string Connection::lastError() const {
  return conn_ ? trimmedMessage(PQerrorMessage(conn_.get())) : std::string();
}

}  // namespace records::server
