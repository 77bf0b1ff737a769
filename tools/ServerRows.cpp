/*
 * Turns a pupil's drill events into rows of PostgreSQL's COPY text format and writes them to the
 * server in one transaction per pupil. beginPupil comes first: it keeps the pupil's name as
 * escaped COPY text, empties the three row buffers and upserts the class and pupil rows. add then
 * folds events in order, holding the running drill's problems in open_ until the drill ends, when
 * the drill row and one row per problem are appended. endPupil streams the buffers with one COPY
 * per table in the chosen order and commits, or rolls back once any step fails.
 */
#include "tools/ServerRows.h"

#include <libpq-fe.h>

#include <memory>

namespace tools {
namespace {

// Lets unique_ptr hand a libpq result to PQclear when it leaves scope, so every early return frees
// it.
struct ResultFree {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// libpq's messages end in a newline; trailing newlines are stripped so the cause reads as one
// line, and an empty message stays empty.
std::string lastError(PGconn* server) {
  std::string message = PQerrorMessage(server);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

// Binds values as $1, $2… in text format; the null type, length and format arrays let the server
// infer types. Success needs a result whose status equals want. A null result from libpq counts as
// failure too, and cause then takes the connection's last error.
bool run(PGconn* server, const char* sql, const std::vector<std::string>& values, ExecStatusType want,
         std::string& cause) {
  // These pointers point into the strings of values, which outlive the call that reads them.
  std::vector<const char*> parameters;
  for (const std::string& value : values) parameters.push_back(value.c_str());
  const Result result(PQexecParams(server, sql, static_cast<int>(parameters.size()), nullptr,
                                   parameters.data(), nullptr, nullptr, 0));
  if (result && PQresultStatus(result.get()) == want) return true;
  cause = lastError(server);
  return false;
}

// A value as COPY's text format writes it.
std::string copyText(const std::string& value) {
  // COPY's text format gives backslash, tab, newline and carriage return special meaning: a tab
  // becomes a backslash then t, and a backslash becomes two.
  std::string escaped;
  for (char c : value) {
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r') escaped += '\\';
    escaped += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
  }
  return escaped;
}

// Appends one COPY line with the values joined by tabs and ended by a newline; the comma fold runs
// left to right, and first suppresses the leading tab, so row(r, "p", "3") appends "p", tab, "3",
// newline. Each value must already be COPY text.
template <typename... Values>
void row(std::string& rows, const Values&... values) {
  bool first = true;
  ((rows += first ? "" : "\t", rows += values, first = false), ...);
  rows += '\n';
}

std::string number(std::int64_t value) { return std::to_string(value); }

// The server answers COPY FROM STDIN with PGRES_COPY_IN; all rows go in one PQputCopyData, then
// PQputCopyEnd, and the COPY's own result follows.
bool copy(PGconn* server, const char* sql, const std::string& rows, std::string& cause) {
  if (!run(server, sql, {}, PGRES_COPY_IN, cause)) return false;
  const bool sent = PQputCopyData(server, rows.data(), static_cast<int>(rows.size())) == 1 &&
                    PQputCopyEnd(server, nullptr) == 1;
  const Result result(PQgetResult(server));
  while (PGresult* more = PQgetResult(server)) PQclear(more);
  // Sending must have worked and the final status must be COMMAND_OK; otherwise cause takes the
  // connection's error.
  if (sent && result && PQresultStatus(result.get()) == PGRES_COMMAND_OK) return true;
  cause = lastError(server);
  return false;
}

}  // namespace

// The connection object must be freed even when connecting fails, so the message is read before
// PQfinish frees it, and server_ is nulled so connected() reports false.
ServerRows::ServerRows(const std::string& conninfo, std::string& cause)
    : server_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(server_) == CONNECTION_OK) return;
  cause = lastError(server_);
  PQfinish(server_);
  server_ = nullptr;
}

ServerRows::~ServerRows() {
  if (server_) PQfinish(server_);
}

// Clearing the buffers keeps an earlier pupil's rows from being sent again. The class goes in
// first, since the pupil row names it; an existing class is kept, and an existing role is moved to
// the new class. The && stops at the first failure, leaving its cause.
bool ServerRows::beginPupil(const std::string& pupil, const std::string& className, std::string& cause) {
  pupil_ = copyText(pupil);
  drills_.clear();
  problems_.clear();
  wrongDigits_.clear();
  return run(server_, "INSERT INTO drimo.classes (name) VALUES ($1) ON CONFLICT DO NOTHING",
             {className}, PGRES_COMMAND_OK, cause) &&
         run(server_,
             "INSERT INTO drimo.pupils (role, class) VALUES ($1, $2)"
             " ON CONFLICT (role) DO UPDATE SET class = excluded.class",
             {pupil, className}, PGRES_COMMAND_OK, cause);
}

// first_try is COPY's null \N when the problem was neither answered nor had a wrong digit, f after
// any wrong digit, and t when answered with none; answer_ms is null unless answered.
void ServerRows::addProblem(const Problem& p) {
  const records::ProblemShown& s = p.shown;
  const bool answered = p.answerMs >= 0;
  row(problems_, pupil_, number(s.drill), number(s.place), number(s.dividend), number(s.divisor),
      number(s.quotient), number(s.remainder), number(s.ms),
      std::string(!answered && p.wrongDigits == 0 ? "\\N" : p.wrongDigits > 0 ? "f" : "t"),
      answered ? number(p.answerMs) : std::string("\\N"));
}

// The rows the local record would hold once the drill has ended.
void ServerRows::add(const std::vector<records::Event>& events) {
  // Each WrongDigit and RightAnswer is charged to the last shown problem, so it must follow that
  // problem's ProblemShown.
  for (const records::Event& event : events) {
    if (const auto* e = std::get_if<records::DrillStarted>(&event)) {
      started_ = *e;
      open_.clear();
    } else if (const auto* e = std::get_if<records::ProblemShown>(&event)) {
      open_.push_back({e->drill, e->place, *e, 0, -1});
    } else if (const auto* e = std::get_if<records::WrongDigit>(&event)) {
      Problem& p = open_.back();
      // seq is this problem's running wrong-digit count; at_ms is measured from when the problem
      // was shown, e.g. shown at 5000 and wrong at 7300 gives 2300.
      row(wrongDigits_, pupil_, number(e->drill), number(e->place), number(++p.wrongDigits),
          copyText(e->cell), number(e->digit), number(e->ms - p.shown.ms));
    } else if (const auto* e = std::get_if<records::RightAnswer>(&event)) {
      Problem& p = open_.back();
      // Only the first right answer sets the answer time.
      if (p.answerMs < 0) p.answerMs = e->ms - p.shown.ms;
    } else {
      // Any other event is taken as DrillEnded; std::get throws if it is not.
      const auto& end = std::get<records::DrillEnded>(event);
      // Reads one Results field through a pointer to member, or writes null when the drill ended
      // without results.
      const auto figure = [&](std::int32_t records::Results::*field) {
        return end.results ? number((*end.results).*field) : std::string("\\N");
      };
      row(drills_, pupil_, number(started_.drill), copyText(started_.kind), number(started_.size),
          number(started_.at.ms), number(started_.at.offsetMinutes), number(end.at.ms),
          number(end.at.offsetMinutes), std::string(end.results ? "t" : "f"),
          figure(&records::Results::firstTry), figure(&records::Results::mistakes),
          figure(&records::Results::rate), figure(&records::Results::seconds));
      // Problem rows are written only when their drill ends, so a drill with no DrillEnded leaves
      // no problem rows.
      for (const Problem& p : open_) addProblem(p);
      open_.clear();
    }
  }
}

bool ServerRows::endPupil(Arrival arrival, std::string& cause) {
  const auto copyDrills = [&] {
    return copy(server_,
                "COPY drimo.drills (pupil, id, kind, size, started_ms, started_offset, ended_ms,"
                " ended_offset, finished, first_try, mistakes, rate, seconds) FROM STDIN",
                drills_, cause);
  };
  const auto copyProblems = [&] {
    return copy(server_,
                "COPY drimo.problems (pupil, drill_id, place, dividend, divisor, quotient, remainder,"
                " shown_ms, first_try, answer_ms) FROM STDIN",
                problems_, cause);
  };
  // ProblemsFirst copies problems, drills, then wrong digits; DrillsFirst copies drills, problems,
  // then wrong digits. The two guarded copyDrills terms make sure drills are copied once in either
  // order.
  const bool drillsFirst = arrival == Arrival::DrillsFirst;
  const bool written =
      run(server_, "BEGIN", {}, PGRES_COMMAND_OK, cause) &&
      (!drillsFirst || copyDrills()) && copyProblems() && (drillsFirst || copyDrills()) &&
      copy(server_, "COPY drimo.wrong_digits (pupil, drill_id, place, seq, cell, digit, at_ms) FROM STDIN",
           wrongDigits_, cause) &&
      run(server_, "COMMIT", {}, PGRES_COMMAND_OK, cause);
  // After a failure nothing is committed; the buffers are kept until the next beginPupil.
  if (!written) run(server_, "ROLLBACK", {}, PGRES_COMMAND_OK, cause);
  return written;
}

}  // namespace tools
