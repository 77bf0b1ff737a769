// Measures the outbox's rows per second into one PostgreSQL server: a
// record of a pupil's drills (one a day, 50 problems each, one in five with
// a wrong digit) waits in the outbox of a file on disk, and the sender's rounds
// send it as the pupil's role, each round a batch of 1000 drills and
// problems in one transaction. The server's schema goes into a database of
// its own, made and dropped here.
//   drimo_bench_outbox "host=… port=… user=SUPERUSER" [drills]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "records/RecordFile.h"
#include "records/server/Connection.h"
#include "records/server/Sender.h"
#include "records/server/ServerSchema.h"

namespace {

using records::server::Connection;

// Matches the size 50 that the drill insert writes.
constexpr int ProblemsPerDrill = 50;

// Drills as a recorder leaves them, every row queued, in one transaction.
bool fillRecord(records::Database& db, int drills, std::string& cause) {
  // All rows go in under one transaction, committed at the end.
  records::Transaction transaction(db);
  if (!transaction.begin(cause)) return false;
  // Only the id and the two times vary from drill to drill; kind, size, offset and the summary
  // figures are fixed.
  records::Statement drill = db.prepare(
      "INSERT INTO drills (id, kind, size, started_ms, started_offset, ended_ms, ended_offset, "
      "finished, first_try, mistakes, rate, seconds) VALUES (?1, 'remainder', 50, ?2, 540, ?3, "
      "540, 1, 40, 10, 80, 300)", cause);
  // The dividend is given, and SQL works out the quotient and remainder; for p = 13 the dividend
  // is 7 × 3 + 6 = 27, giving quotient 3 and remainder 6.
  records::Statement problem = db.prepare(
      "INSERT INTO problems (drill_id, place, dividend, divisor, quotient, remainder, shown_ms, "
      "first_try, answer_ms) VALUES (?1, ?2, ?3, 7, ?3 / 7, ?3 % 7, ?4, ?5, 4200)", cause);
  records::Statement digit = db.prepare(
      "INSERT INTO wrong_digits (drill_id, place, seq, cell, digit, at_ms) "
      "VALUES (?1, ?2, 1, 'quotient', 3, 1500)", cause);
  // Queues the drill itself with place 0, and each problem under its own place.
  records::Statement queue = db.prepare("INSERT INTO outbox (drill_id, place) VALUES (?1, ?2)", cause);
  // A failed prepare has already put its reason in cause.
  if (!drill || !problem || !digit || !queue) return false;
  const std::int64_t start = 1'797'487'200'000LL;
  for (std::int64_t d = 1; d <= drills; ++d) {
    // One day is 86,400,000 ms; each drill ends 300,000 ms (five minutes) after it starts.
    const std::int64_t at = start + d * 86'400'000;  // a drill a day
    if (!drill.bind(1, d).bind(2, at).bind(3, at + 300'000).run() || !queue.bind(1, d).bind(2, std::int64_t{0}).run())
      return cause = db.lastError(), false;
    for (std::int64_t p = 1; p <= ProblemsPerDrill; ++p) {
      // Every fifth problem, 10 of the 50, is missed: its first_try is 0 and it gets one
      // wrong-digit row.
      const bool missed = p % 5 == 0;
      problem.bind(1, d).bind(2, p).bind(3, 7 * (p % 10) + p % 7).bind(4, at + p * 6000);
      problem.bind(5, std::int64_t{missed ? 0 : 1});
      if (!problem.run() || !queue.bind(1, d).bind(2, p).run()) return cause = db.lastError(), false;
      if (missed && !digit.bind(1, d).bind(2, p).run()) return cause = db.lastError(), false;
    }
  }
  return transaction.commit(cause);
}

int fail(const std::string& what) {
  std::cerr << "drimo_bench_outbox: " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: drimo_bench_outbox CONNINFO [drills]");
  const int drills = argc > 2 ? std::atoi(argv[2]) : 2000;
  // atoi gives 0 for text that is not a number, so such text is rejected here too.
  if (drills < 1 || drills > 1'000'000) return fail("drills must be from 1 to 1000000");
  std::string cause;
  auto admin = Connection::parse(argv[1], cause);
  if (!admin) return fail(cause);
  // The process id keeps the names of concurrent runs apart.
  const std::string database = "drimo_bench_outbox_" + std::to_string(::getpid());
  const std::string pupil = "bench_outbox_pupil";
  {
    Connection server = Connection::open(*admin, cause);
    if (!server || !server.run("CREATE DATABASE " + database, {}, cause).ok()) return fail(cause);
  }
  auto parameters = *admin;
  // Same server and credentials as the admin connection, but pointed at the new database.
  parameters["dbname"] = database;
  Connection db = Connection::open(parameters, cause);
  // The schema goes in first, because add_pupil is part of it.
  if (!db || !db.runScript(records::server::serverSchemaSql(), cause) ||
      !db.run("SELECT drimo.add_pupil($1, '1-1')", {pupil}, cause).ok())
    return fail(cause);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("drimo-bench-outbox-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "records.sqlite3").string();
  {
    // The record file is filled inside this block, before the sender opens the same path.
    auto opened = records::openRecordFile(path, 1000, records::now());
    if (!opened.db || !fillRecord(*opened.db, drills, cause)) return fail(opened.cause + cause);
  }

  records::server::Settings settings;
  settings.connection = parameters;
  // The sender connects as the pupil's role, so the rows are written with that role's rights.
  settings.connection["user"] = pupil;
  records::server::Sender sender(path, std::nullopt, settings, std::cerr);
  std::int64_t rows = 0;
  int rounds = 0;
  const auto began = std::chrono::steady_clock::now();
  // Rounds continue until one reports nothing more to send; a failed round ends the run with its
  // fault.
  for (;;) {
    const auto round = sender.sendRound();
    if (!round.ok) return fail(round.fault);
    rows += round.rows;
    ++rounds;
    if (!round.more) break;
  }
  // The time covers only the sending rounds, not the setup or filling the record.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Counting the server's rows lets the report set what arrived beside what was sent.
  const auto onServer = db.run("SELECT (SELECT count(*) FROM drimo.drills) + (SELECT count(*) FROM "
                               "drimo.problems) + (SELECT count(*) FROM drimo.wrong_digits)", {}, cause);
  std::printf("%lld rows (%d drills of %d problems) in %d rounds: %.2f s, %.0f rows/s; %lld on the server\n",
              static_cast<long long>(rows), drills, ProblemsPerDrill, rounds, seconds, rows / seconds,
              static_cast<long long>(onServer.integer(0, 0)));

  db.close();
  std::filesystem::remove_all(folder);
  Connection server = Connection::open(*admin, cause);
  // WITH (FORCE) ends any sessions still open on the database; the database is dropped before the
  // pupil's role.
  server.run("DROP DATABASE " + database + " WITH (FORCE)", {}, cause);
  server.run("DROP ROLE " + pupil, {}, cause);
  return 0;
}
