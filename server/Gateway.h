// Everything drimo-server asks of PostgreSQL, as the web role: logins,
// sessions, and each request's own work inside one transaction under the
// session's role (SET LOCAL ROLE, by set_config), so the schema's grants
// and row-level security decide what a request may read and write, not
// this program. Outcomes are given as the HTTP status they become.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/Progress.h"
#include "records/ProgressPeriods.h"
#include "records/server/ClassReading.h"
#include "records/server/Connection.h"
#include "server/DatabasePool.h"

namespace server {

struct Outcome {
  int status = 200;    // 200, 401, 403, 422, 429, 503, 500
  std::string reason;  // in English, for the log and the error's "reason"
  int retryAfter = 0;  // seconds, with 429 and 503

  bool ok() const { return status == 200; }
};

// Who a session is.
struct Person {
  std::string role;
  std::string kind;         // "pupil" or "teacher"
  std::string classesJson;  // ["3-2"]
  std::string token;        // a new session's token, for its cookie
};

class Gateway {
 public:
  explicit Gateway(DatabasePool& pool) : pool_(pool) {}

  // A pupil's card code as typed or read from the QR code.
  Outcome loginCard(const std::string& typed, const std::string& address, Person& person);
  // A teacher's role and password, checked by PostgreSQL on a connection of
  // the teacher's own, closed at once.
  Outcome loginTeacher(const std::string& role, const std::string& password,
                       const std::string& address, Person& person);
  Outcome sessionOf(const std::string& tokenHash, Person& person);
  Outcome logout(const std::string& tokenHash);

  // The batch's insert statements, as the session's pupil, in one
  // transaction; refused as a session gone (401) when expectedPupil is
  // given and the session is another pupil's.
  Outcome insertBatch(const std::string& tokenHash, const std::string& expectedPupil,
                      const std::vector<records::server::Step>& inserts);

  // A request's reads as the session's role (a pupil or a teacher; kind
  // "" for either), in one read-only transaction. read returns false with
  // the cause when a statement failed.
  using Read = std::function<bool(records::server::Connection&, std::string& cause)>;
  Outcome readAs(const std::string& tokenHash, const std::string& kind, const Read& read);

  // A teacher's session ends the sessions of one pupil of its classes, or of
  // a whole class of its own.
  Outcome endSessions(const std::string& tokenHash, const std::string& pupil,
                      const std::string& className, int& ended);

 private:
  using Work = std::function<Outcome(records::server::Connection&)>;
  // Work on a borrowed connection, tried a second time on a fresh one when
  // the connection was lost (every request's work may run twice: inserts
  // are idempotent, the rest reads).
  Outcome withConnection(const Work& work);
  Outcome openSession(records::server::Connection& db, const std::string& role,
                      const std::string& kind, Person& person);
  Outcome waitBeforeLogin(records::server::Connection& db, const std::string& address,
                          const std::string& subject);
  void loginFailed(records::server::Connection& db, const std::string& address,
                   const std::string& subject);

  DatabasePool& pool_;
};

// Prepares the batch's inserts on a new connection (DatabasePool::Setup).
bool prepareInserts(records::server::Connection& db, std::string& cause);

// The outcome of a statement that failed: its SQLSTATE as a status.
Outcome failure(const records::server::Connection& db, const std::string& state,
                const std::string& cause);

}  // namespace server
