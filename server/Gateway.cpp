#include "server/Gateway.h"

#include <libpq-fe.h>

#include <cstdio>

#include "records/server/BatchJson.h"
#include "records/server/LoginCode.h"
#include "records/server/LoginHash.h"
#include "server/SessionToken.h"

namespace server {
namespace {

using records::server::Connection;
using records::server::Result;
using records::server::Step;

// How long a request waits for a free connection before it is told to
// come back.
constexpr std::chrono::milliseconds BorrowWait{3000};
constexpr int ComeBackSeconds = 2;

Outcome unavailable(const std::string& cause) { return {503, cause, ComeBackSeconds}; }

// "\x0a1b…" as PostgreSQL shows a bytea: its bytes.
std::string fromHex(const std::string& text) {
  const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2)
    bytes += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
  return bytes;
}

// Why libpq refused to open a teacher's connection: the password (or the
// role, which PostgreSQL does not tell apart), or the server itself.
bool refusedPassword(const std::string& cause) {
  return cause.find("password authentication failed") != std::string::npos ||
         cause.find("no password supplied") != std::string::npos ||
         cause.find("does not exist") != std::string::npos;
}

// A transaction that failed part-way is ended, so the connection goes back
// clean; one that cannot be is closed, and opened again when next borrowed.
void rollBack(Connection& db) {
  if (!db) return;
  std::string cause;
  if (!db.run("ROLLBACK", {}, cause).ok()) db.close();
}

}  // namespace

bool prepareInserts(Connection& db, std::string& cause) {
  for (const records::server::ServerInsert& insert : records::server::ServerInserts)
    if (!db.prepare(insert.name, insert.sql, cause)) return false;
  return true;
}

Outcome failure(const Connection& db, const std::string& state, const std::string& cause) {
  if (!db || state.empty()) return unavailable(cause);
  if (state == "28000") return {401, "the session has ended"};
  if (state == "42501") return {403, cause};
  if (state.rfind("23", 0) == 0 || state.rfind("22", 0) == 0) return {422, cause};
  if (state == "57P01" || state == "57P02" || state == "57P03" || state.rfind("08", 0) == 0)
    return unavailable(cause);
  return {500, cause};
}

Outcome Gateway::withConnection(const Work& work) {
  Outcome outcome;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string cause;
    auto db = pool_.borrow(BorrowWait, cause);
    if (!db) return unavailable(cause);
    outcome = work(**db);
    // Lost on the way (libpq may know it without having closed it): the
    // work goes again on a connection opened anew.
    if (**db && PQstatus((*db)->handle()) != CONNECTION_OK) (*db)->close();
    if (**db) return outcome;
  }
  return outcome;
}

Outcome Gateway::waitBeforeLogin(Connection& db, const std::string& address,
                                 const std::string& subject) {
  std::string cause;
  const Result wait = db.run("SELECT drimo.login_wait($1, $2)", {address, subject}, cause);
  if (!wait.ok()) return failure(db, wait.state(), cause);
  const auto seconds = wait.integer(0, 0);
  if (seconds > 0) return {429, "too many failed logins: wait", static_cast<int>(seconds)};
  return {};
}

void Gateway::loginFailed(Connection& db, const std::string& address, const std::string& subject) {
  std::string cause;
  db.run("SELECT drimo.login_failed($1, $2)", {address, subject}, cause);
}

Outcome Gateway::openSession(Connection& db, const std::string& role, const std::string& kind,
                             Person& person) {
  const auto token = newSessionToken();
  if (!token) return {500, "no random bytes for a session"};
  std::string cause;
  const Result opened = db.run("SELECT array_to_json(drimo.open_session($1, $2, $3))",
                               {tokenHash(*token), role, kind}, cause);
  if (!opened.ok()) return failure(db, opened.state(), cause);
  person = {role, kind, opened.text(0, 0), *token};
  return {};
}

Outcome Gateway::loginCard(const std::string& typed, const std::string& address, Person& person) {
  const auto code = records::server::parseCode(typed);
  // What is no code at all counts against the address alone, never against
  // anyone's card.
  const std::string subject = code ? "card:" + std::to_string(code->card) : "unreadable:" + address;
  std::string pupil;
  records::server::CodeHash stored;
  Outcome found = withConnection([&](Connection& db) -> Outcome {
    if (Outcome wait = waitBeforeLogin(db, address, subject); !wait.ok()) return wait;
    if (!code) return {};
    std::string cause;
    const Result card = db.run("SELECT pupil, salt, hash, iterations FROM drimo.card_secret($1)",
                               {std::to_string(code->card)}, cause);
    if (!card.ok()) return failure(db, card.state(), cause);
    if (card.rows() == 1) {
      pupil = card.text(0, 0);
      stored = {fromHex(card.text(0, 1)), fromHex(card.text(0, 2)),
                static_cast<int>(card.integer(0, 3))};
    }
    return {};
  });
  if (!found.ok()) return found;
  // The secret's hash is the slow part of a login, on purpose: worked out
  // with no connection held, so a class logging in at once does not queue
  // for the database. A card that is not there costs the same time.
  if (stored.hash.empty()) stored = {std::string(16, '\0'), std::string(32, '\0'), 20000};
  const bool matches =
      code && records::server::secretMatches(code->secret, stored) && !pupil.empty();
  return withConnection([&](Connection& db) -> Outcome {
    if (!matches) {
      loginFailed(db, address, subject);
      return {401, code ? "no card in use has this code" : "not a card's code"};
    }
    return openSession(db, pupil, "pupil", person);
  });
}

Outcome Gateway::loginTeacher(const std::string& role, const std::string& password,
                              const std::string& address, Person& person) {
  if (role.empty() || role.size() > 63 || password.empty() || password.size() > 1024)
    return {401, "a role and a password are needed"};
  return withConnection([&](Connection& db) -> Outcome {
    const std::string subject = "teacher:" + role;
    if (Outcome wait = waitBeforeLogin(db, address, subject); !wait.ok()) return wait;
    // The teacher's own connection: the password given and nothing else
    // (no .pgpass, no PGPASSWORD), and it must really have been asked for.
    auto parameters = pool_.parameters();
    parameters["user"] = role;
    parameters["password"] = password;
    parameters["passfile"] = "/dev/null";
    parameters["application_name"] = "drimo-server login";
    std::string cause;
    Connection teacher = Connection::open(parameters, cause);
    if (!teacher) {
      if (!refusedPassword(cause)) return unavailable(cause);
      loginFailed(db, address, subject);
      return {401, "wrong role or password"};
    }
    const bool asked = PQconnectionUsedPassword(teacher.handle()) == 1;
    teacher.close();
    if (!asked) {
      // No password was checked, so none is taken as right; the IT person
      // reads why in the journal.
      std::fprintf(stderr,
                   "drimo-server: the database lets %s in without a password, so it cannot log "
                   "in as a teacher here: pg_hba.conf must ask for one (scram-sha-256)\n",
                   role.c_str());
      return {401, "no password was asked for " + role};
    }
    Outcome opened = openSession(db, role, "teacher", person);
    if (opened.status == 401) return {403, role + " is not a teacher here"};
    return opened;
  });
}

Outcome Gateway::sessionOf(const std::string& tokenHash, Person& person) {
  return withConnection([&](Connection& db) -> Outcome {
    std::string cause;
    const Result who = db.run("SELECT role, kind, array_to_json(classes) FROM drimo.session_of($1)",
                              {tokenHash}, cause);
    if (!who.ok()) return failure(db, who.state(), cause);
    if (who.rows() != 1) return {401, "no session"};
    person = {who.text(0, 0), who.text(0, 1), who.text(0, 2), {}};
    return {};
  });
}

Outcome Gateway::logout(const std::string& tokenHash) {
  return withConnection([&](Connection& db) -> Outcome {
    std::string cause;
    const Result closed = db.run("SELECT drimo.close_session($1)", {tokenHash}, cause);
    if (!closed.ok()) return failure(db, closed.state(), cause);
    return {};
  });
}

Outcome Gateway::insertBatch(const std::string& tokenHash, const std::string& expectedPupil,
                             const std::vector<Step>& inserts) {
  std::vector<Step> steps;
  steps.push_back({{}, "BEGIN", {}});
  steps.push_back(
      {{}, "SELECT set_config('role', drimo.session_role($1, 'pupil'), true)", {tokenHash}});
  if (!expectedPupil.empty())
    steps.push_back({{}, "SELECT drimo.expect_role($1)", {expectedPupil}});
  steps.insert(steps.end(), inserts.begin(), inserts.end());
  steps.push_back({{}, "COMMIT", {}});
  return withConnection([&](Connection& db) -> Outcome {
    std::string cause;
    if (db.pipeline(steps, cause)) return {};
    const std::string state = db.failedState();
    rollBack(db);
    return failure(db, state, cause);
  });
}

Outcome Gateway::readAs(const std::string& tokenHash, const std::string& kind, const Read& read) {
  return withConnection([&](Connection& db) -> Outcome {
    std::string cause;
    std::optional<std::string> wanted;
    if (!kind.empty()) wanted = kind;
    Result step = db.run("BEGIN READ ONLY", {}, cause);
    if (step.ok())
      step = db.run("SELECT set_config('role', drimo.session_role($1, $2), true)",
                    {tokenHash, wanted}, cause);
    if (!step.ok()) {
      const std::string state = step.state();
      rollBack(db);
      return failure(db, state, cause);
    }
    if (!read(db, cause)) {
      rollBack(db);
      if (!db) return unavailable(cause);
      return {500, cause};
    }
    step = db.run("COMMIT", {}, cause);
    if (!step.ok()) return failure(db, step.state(), cause);
    return {};
  });
}

Outcome Gateway::endSessions(const std::string& tokenHash, const std::string& pupil,
                             const std::string& className, int& ended) {
  return withConnection([&](Connection& db) -> Outcome {
    std::string cause;
    std::optional<std::string> who, which;
    if (!pupil.empty()) who = pupil;
    if (!className.empty()) which = className;
    const Result done =
        db.run("SELECT drimo.teacher_ends_sessions($1, $2, $3)", {tokenHash, who, which}, cause);
    if (!done.ok()) return failure(db, done.state(), cause);
    ended = static_cast<int>(done.integer(0, 0));
    return {};
  });
}

}  // namespace server
