// A school's morning played against drimo-server on this machine: classes of
// pupils, each with a login card made here, log in by their card's code (one
// class all at once, as when a teacher says "start"), then answer a problem
// every few seconds, each answer one batch as the browser sends it, a drill's
// row when its ten problems are done. A batch that fails is sent again, as
// the browser's outbox does, until the run's grace time is over. Then a
// flat-out round: every worker sends whole drills back to back, as browsers
// catching up after the network came back. At the end the server's tables
// are counted as the administrator: every row sent once, none lost, none
// twice. Bounded in time and in count; the figures go to standard output.
//   drimo_load --url http://127.0.0.1:8080 --pg "host=… dbname=… user=SUPERUSER"
//              [--classes 40] [--pupils 35] [--interval 4] [--seconds 30]
//              [--flat-seconds 10] [--workers 48] [--restart-at S] [--prefix load]
// --restart-at S runs the shell code in $DRIMO_PG_STOP and then $DRIMO_PG_START
// S seconds into the steady round (PostgreSQL restarted under load).
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/server/BatchJson.h"
#include "records/server/Connection.h"
#include "records/server/LoginHash.h"

namespace {

using Clock = std::chrono::steady_clock;
using records::server::BatchRows;
using records::server::Connection;

struct Options {
  std::string url;
  std::string pg;
  int classes = 40;
  int pupils = 35;
  double interval = 4;  // seconds between a pupil's answers, on average
  double seconds = 30;  // the steady round
  double flatSeconds = 10;
  int workers = 48;
  double restartAt = -1;
  std::string prefix = "load";
  double grace = 60;  // how long a failed batch is sent again after the round
};

struct Pupil {
  std::string role;
  std::string code;
  std::string cookie;
  std::int64_t drill = 0;  // the drill under way
  int place = 0;           // its problems answered
  int firstTry = 0;
  Clock::time_point drillStart;
  std::int64_t drillStartMs = 0;
  // Rows the server took, counted once each.
  std::int64_t problems = 0, drills = 0, wrongDigits = 0;
};

// Request times in milliseconds, for percentiles.
class Times {
 public:
  void add(double ms) {
    std::lock_guard lock(mutex_);
    times_.push_back(ms);
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return times_.size();
  }
  double percentile(double p) {
    std::lock_guard lock(mutex_);
    if (times_.empty()) return 0;
    std::sort(times_.begin(), times_.end());
    const auto at = static_cast<std::size_t>(p / 100 * static_cast<double>(times_.size() - 1));
    return times_[at];
  }

 private:
  std::mutex mutex_;
  std::vector<double> times_;
};

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int fail(const std::string& what) {
  std::cerr << "drimo_load: " << what << "\n";
  return 1;
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--url")
      o.url = value;
    else if (name == "--pg")
      o.pg = value;
    else if (name == "--classes")
      o.classes = std::atoi(value.c_str());
    else if (name == "--pupils")
      o.pupils = std::atoi(value.c_str());
    else if (name == "--interval")
      o.interval = std::atof(value.c_str());
    else if (name == "--seconds")
      o.seconds = std::atof(value.c_str());
    else if (name == "--flat-seconds")
      o.flatSeconds = std::atof(value.c_str());
    else if (name == "--workers")
      o.workers = std::atoi(value.c_str());
    else if (name == "--restart-at")
      o.restartAt = std::atof(value.c_str());
    else if (name == "--prefix")
      o.prefix = value;
    else if (name == "--grace")
      o.grace = std::atof(value.c_str());
    else
      return std::nullopt;
  }
  // Bounded: at most a town's largest school, at most ten minutes a round.
  const bool bounded = o.classes >= 1 && o.classes <= 100 && o.pupils >= 1 && o.pupils <= 50 &&
                       o.interval > 0.05 && o.seconds > 0 && o.seconds <= 600 &&
                       o.flatSeconds >= 0 && o.flatSeconds <= 600 && o.workers >= 1 &&
                       o.workers <= 256 && o.grace >= 0 && o.grace <= 600;
  if (o.url.empty() || o.pg.empty() || !bounded) return std::nullopt;
  return o;
}

// The school on the server, as its administrator makes it: each pupil in
// its class, with a card whose code only this program knows. Hashing is the
// slow part, so it runs on every core.
bool makeSchool(const Options& o, Connection& admin, std::vector<Pupil>& pupils,
                std::string& cause) {
  for (int c = 1; c <= o.classes; ++c)
    for (int p = 1; p <= o.pupils; ++p) {
      Pupil pupil;
      char role[64];
      std::snprintf(role, sizeof role, "%s_c%02d_p%02d", o.prefix.c_str(), c, p);
      pupil.role = role;
      pupils.push_back(pupil);
    }
  std::vector<std::optional<records::server::CodeHash>> hashes(pupils.size());
  std::vector<std::optional<records::server::LoginCode>> codes(pupils.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> hashing;
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    hashing.emplace_back([&] {
      std::string why;
      for (std::size_t i; (i = next++) < pupils.size();) {
        codes[i] = records::server::makeCode(records::server::FirstCard, why);
        if (codes[i]) hashes[i] = records::server::hashSecret(codes[i]->secret, why);
      }
    });
  for (std::thread& t : hashing) t.join();

  const auto hex = [](const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out = "\\x";
    for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
  };
  if (!admin.run("BEGIN", {}, cause).ok()) return false;
  for (std::size_t i = 0; i < pupils.size(); ++i) {
    if (!hashes[i]) return cause = "no card for " + pupils[i].role, false;
    const std::string className =
        o.prefix + "-" + std::to_string(i / static_cast<std::size_t>(o.pupils) + 1);
    const auto added =
        admin.run("SELECT drimo.add_pupil($1, $2)", {pupils[i].role, className}, cause);
    const auto card = admin.run("SELECT drimo.issue_card($1, $2::bytea, $3::bytea, $4)",
                                {pupils[i].role, hex(hashes[i]->salt), hex(hashes[i]->hash),
                                 std::to_string(hashes[i]->iterations)},
                                cause);
    if (!added.ok() || !card.ok()) {
      if (cause.empty()) cause = added.ok() ? card.message() : added.message();
      return false;
    }
    codes[i]->card = static_cast<int>(card.integer(0, 0));
    pupils[i].code = records::server::formatCode(*codes[i]);
  }
  return admin.run("COMMIT", {}, cause).ok();
}

class School {
 public:
  explicit School(const Options& o) : o_(o) {}

  httplib::Headers headers(const Pupil* pupil) const {
    httplib::Headers h{{"Origin", o_.url}};
    if (pupil) h.emplace("Cookie", pupil->cookie);
    return h;
  }

  // One pupil's login by its card's code; the session cookie kept.
  bool login(httplib::Client& client, Pupil& pupil, Times& times) {
    const std::string body = "{\"code\":\"" + pupil.code + "\"}";
    for (int attempt = 0; attempt < 20; ++attempt) {
      const auto start = Clock::now();
      auto reply = client.Post("/api/login/card", headers(nullptr), body, "application/json");
      if (reply) times.add(msSince(start));
      if (reply && reply->status == 200) {
        const std::string cookie = reply->get_header_value("Set-Cookie");
        pupil.cookie = cookie.substr(0, cookie.find(';'));
        return !pupil.cookie.empty();
      }
      if (reply && reply->status < 500 && reply->status != 429) {
        std::lock_guard lock(mutex_);
        std::cerr << "drimo_load: " << pupil.role << " login: " << reply->status << " "
                  << reply->body << "\n";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  // A batch until the server has it, or the run's time is up: true when
  // it was taken.
  bool send(httplib::Client& client, const Pupil& pupil, const BatchRows& rows, Times& times,
            Clock::time_point giveUp) {
    const std::string body = records::server::encodeBatch(rows);
    for (bool first = true;; first = false) {
      if (!first) {
        ++retries;
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      const auto start = Clock::now();
      auto reply = client.Post("/api/batch", headers(&pupil), body, "application/json");
      if (!reply) continue;  // the connection went: the same batch again
      times.add(msSince(start));
      if (reply->status == 200) return true;
      if (reply->status >= 500 || reply->status == 429) continue;
      std::lock_guard lock(mutex_);
      std::cerr << "drimo_load: " << pupil.role << " batch refused: " << reply->status << " "
                << reply->body << "\n";
      ++refused;
      return false;
    }
  }

  // The pupil's next answer (and its drill's row after the tenth).
  BatchRows nextAnswer(Pupil& pupil, std::mt19937_64& random) {
    BatchRows rows;
    if (pupil.place == 0) {
      pupil.drill = static_cast<std::int64_t>(random() >> 1) | 1;
      pupil.drillStart = Clock::now();
      pupil.drillStartMs = nowMs();
      pupil.firstTry = 0;
    }
    ++pupil.place;
    const int divisor = static_cast<int>(random() % 9) + 1,
              quotient = static_cast<int>(random() % 9) + 1;
    const bool firstTry = random() % 5 != 0;
    pupil.firstTry += firstTry;
    const std::int64_t answerMs = 1500 + static_cast<std::int64_t>(random() % 3000);
    rows.problems.push_back({pupil.drill, pupil.place, divisor * quotient, divisor, quotient, 0,
                             nowMs() - answerMs, firstTry, answerMs});
    if (!firstTry)
      rows.wrongDigits.push_back(
          {pupil.drill, pupil.place, 1, "quotient", (quotient + 1) % 10, answerMs / 2});
    if (pupil.place == 10) {
      const std::int64_t seconds = static_cast<std::int64_t>(msSince(pupil.drillStart) / 1000);
      rows.drills.push_back({pupil.drill, "even", 10, pupil.drillStartMs, 540, nowMs(), 540, true,
                             pupil.firstTry, 10 - pupil.firstTry, pupil.firstTry * 10, seconds});
      pupil.place = 0;
    }
    return rows;
  }

  static void count(Pupil& pupil, const BatchRows& rows) {
    pupil.problems += static_cast<std::int64_t>(rows.problems.size());
    pupil.drills += static_cast<std::int64_t>(rows.drills.size());
    pupil.wrongDigits += static_cast<std::int64_t>(rows.wrongDigits.size());
  }

  std::atomic<std::int64_t> retries{0}, refused{0}, lost{0};
  std::mutex mutex_;

 private:
  const Options& o_;
};

// A generator of its own for each worker of each round, seeded apart: two
// rounds drawing the same drill ids for a pupil would send a drill the
// server already has, and the count of rows taken would be wrong.
std::mt19937_64 newRandom() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

httplib::Client client(const Options& o) {
  httplib::Client c(o.url);
  c.set_keep_alive(true);
  // Headers and body go out at once, never held back for an acknowledgement.
  c.set_tcp_nodelay(true);
  c.set_connection_timeout(5);
  c.set_read_timeout(30);
  c.set_write_timeout(30);
  return c;
}

void runShell(const char* variable) {
  const char* code = std::getenv(variable);
  if (!code || !*code) {
    std::cerr << "drimo_load: --restart-at needs " << variable << "\n";
    return;
  }
  if (std::system(code) != 0) std::cerr << "drimo_load: " << variable << " failed\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
  const std::optional<Options> parsed = parse(argc, argv);
  if (!parsed)
    return fail(
        "usage: drimo_load --url URL --pg CONNINFO [--classes 1-100] [--pupils 1-50] "
        "[--interval S] [--seconds S] [--flat-seconds S] [--workers N] [--restart-at S] "
        "[--prefix WORD] [--grace S]");
  const Options& o = *parsed;
  std::string cause;
  const auto parameters = Connection::parse(o.pg, cause);
  if (!parameters) return fail(cause);
  Connection admin = Connection::open(*parameters, cause);
  if (!admin) return fail(cause);

  std::vector<Pupil> pupils;
  const auto setUp = Clock::now();
  if (!makeSchool(o, admin, pupils, cause)) return fail("making the school: " + cause);
  admin.close();
  std::printf("school: %d classes × %d pupils with login cards, made in %.1f s\n", o.classes,
              o.pupils, msSince(setUp) / 1000);
  School school(o);

  // The first class logs in all at once.
  Times burst, logins;
  {
    const auto start = Clock::now();
    std::vector<std::thread> at;
    std::atomic<int> failed{0};
    for (int p = 0; p < o.pupils; ++p)
      at.emplace_back([&, p] {
        auto c = client(o);
        if (!school.login(c, pupils[static_cast<std::size_t>(p)], burst)) ++failed;
      });
    for (std::thread& t : at) t.join();
    std::printf("burst: %d logins at once in %.0f ms; each p50 %.1f ms, p99 %.1f ms\n", o.pupils,
                msSince(start), burst.percentile(50), burst.percentile(99));
    if (failed) return fail(std::to_string(failed.load()) + " logins of the burst failed");
  }
  // The rest of the school, by the workers.
  {
    std::atomic<std::size_t> next{static_cast<std::size_t>(o.pupils)};
    std::atomic<int> failed{0};
    std::vector<std::thread> at;
    for (int w = 0; w < o.workers; ++w)
      at.emplace_back([&] {
        auto c = client(o);
        for (std::size_t i; (i = next++) < pupils.size();)
          if (!school.login(c, pupils[i], logins)) ++failed;
      });
    for (std::thread& t : at) t.join();
    if (failed) return fail(std::to_string(failed.load()) + " logins failed");
  }

  // The steady round: every pupil's next answer on a timetable of its own.
  using Due = std::pair<Clock::time_point, std::size_t>;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> timetable;
  std::mt19937_64 seeding(20261217);
  const auto begin = Clock::now();
  const auto spread = std::chrono::duration<double>(o.interval);
  for (std::size_t i = 0; i < pupils.size(); ++i)
    timetable.push({begin + std::chrono::duration_cast<Clock::duration>(
                                spread * std::uniform_real_distribution<>(0, 1)(seeding)),
                    i});
  std::mutex timetableMutex;
  std::condition_variable changed;
  const auto end =
      begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  const auto giveUp =
      end + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.grace));
  Times steady;
  std::atomic<std::int64_t> answers{0};
  std::atomic<bool> late{false};  // the timetable fell behind by a second
  std::vector<std::thread> workers;
  for (int w = 0; w < o.workers; ++w)
    workers.emplace_back([&] {
      auto c = client(o);
      std::mt19937_64 random = newRandom();
      for (;;) {
        Due due;
        {
          std::unique_lock lock(timetableMutex);
          changed.wait(lock, [&] { return !timetable.empty(); });
          due = timetable.top();
          if (due.first >= end) {
            // Whoever waits for a pupil held by another wakes and ends too.
            changed.notify_all();
            return;
          }
          timetable.pop();
        }
        std::this_thread::sleep_until(due.first);
        if (Clock::now() - due.first > std::chrono::seconds(1)) late = true;
        Pupil& pupil = pupils[due.second];
        const BatchRows rows = school.nextAnswer(pupil, random);
        if (school.send(c, pupil, rows, steady, giveUp)) {
          School::count(pupil, rows);
          answers += static_cast<std::int64_t>(rows.problems.size());
        } else {
          ++school.lost;
        }
        const auto after = std::chrono::duration_cast<Clock::duration>(
            spread * std::uniform_real_distribution<>(0.5, 1.5)(random));
        {
          std::lock_guard lock(timetableMutex);
          timetable.push({due.first + after, due.second});
        }
        changed.notify_one();
      }
    });
  std::thread restarter;
  if (o.restartAt >= 0)
    restarter = std::thread([&] {
      std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(o.restartAt)));
      std::printf("restarting PostgreSQL %.1f s into the round\n", msSince(begin) / 1000);
      runShell("DRIMO_PG_STOP");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      runShell("DRIMO_PG_START");
    });
  for (std::thread& t : workers) t.join();
  if (restarter.joinable()) restarter.join();
  const double steadySeconds = msSince(begin) / 1000;
  const double schoolRate = static_cast<double>(pupils.size()) / o.interval;
  std::printf(
      "steady: %zu pupils, an answer every %.1f s each (%.0f answers/s wanted): %lld answers in "
      "%.1f s = %.0f answers/s; request p50 %.1f ms, p99 %.1f ms; %lld sent again%s\n",
      pupils.size(), o.interval, schoolRate, static_cast<long long>(answers.load()), steadySeconds,
      static_cast<double>(answers.load()) / steadySeconds, steady.percentile(50),
      steady.percentile(99), static_cast<long long>(school.retries.load()),
      late ? "; the timetable fell behind (the machine could not keep up)" : "");

  // Flat out: whole drills back to back, each worker its own pupils; half
  // the time a drill a batch (a tab that was offline for one drill), half
  // the time 50 drills a batch (a day's outbox, as the desktop sends it).
  for (const int drillsPerBatch : {1, 50}) {
    if (o.flatSeconds <= 0) break;
    Times flat;
    std::atomic<std::int64_t> flatAnswers{0}, flatRows{0};
    const auto flatBegin = Clock::now();
    const auto flatEnd = flatBegin + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(o.flatSeconds / 2));
    std::vector<std::thread> flatWorkers;
    // Each pupil's drills by one worker only.
    const int flatCount = std::min(o.workers, static_cast<int>(pupils.size()));
    for (int w = 0; w < flatCount; ++w)
      flatWorkers.emplace_back([&, w] {
        auto c = client(o);
        std::mt19937_64 random = newRandom();
        for (std::size_t i = static_cast<std::size_t>(w); Clock::now() < flatEnd;) {
          Pupil& pupil = pupils[i];
          BatchRows batch;
          for (int d = 0; d < drillsPerBatch; ++d) do {
              BatchRows answer = school.nextAnswer(pupil, random);
              batch.problems.insert(batch.problems.end(), answer.problems.begin(),
                                    answer.problems.end());
              batch.wrongDigits.insert(batch.wrongDigits.end(), answer.wrongDigits.begin(),
                                       answer.wrongDigits.end());
              batch.drills.insert(batch.drills.end(), answer.drills.begin(), answer.drills.end());
            } while (pupil.place != 0);
          if (school.send(c, pupil, batch, flat, flatEnd + std::chrono::seconds(30))) {
            School::count(pupil, batch);
            flatAnswers += static_cast<std::int64_t>(batch.problems.size());
            flatRows += batch.count();
          } else {
            ++school.lost;
          }
          i += static_cast<std::size_t>(flatCount);
          if (i >= pupils.size()) i = static_cast<std::size_t>(w);
        }
      });
    for (std::thread& t : flatWorkers) t.join();
    const double flatSeconds = msSince(flatBegin) / 1000;
    std::printf(
        "flat out, %d drill%s a batch: %d workers, %lld answers in %.1f s = %.0f answers/s "
        "(%.0f rows/s); request p50 %.1f ms, p99 %.1f ms\n",
        drillsPerBatch, drillsPerBatch == 1 ? "" : "s", flatCount,
        static_cast<long long>(flatAnswers.load()), flatSeconds,
        static_cast<double>(flatAnswers.load()) / flatSeconds,
        static_cast<double>(flatRows.load()) / flatSeconds, flat.percentile(50),
        flat.percentile(99));
  }

  // Every row the server took, there once.
  admin = Connection::open(*parameters, cause);
  if (!admin) return fail(cause);
  std::int64_t problems = 0, drills = 0, wrongDigits = 0;
  for (const Pupil& p : pupils) {
    problems += p.problems;
    drills += p.drills;
    wrongDigits += p.wrongDigits;
  }
  const std::string mine = o.prefix + "\\_c%";
  const auto onServer = admin.run(
      "SELECT (SELECT count(*) FROM drimo.problems WHERE pupil LIKE $1), "
      "(SELECT count(*) FROM drimo.drills WHERE pupil LIKE $1), "
      "(SELECT count(*) FROM drimo.wrong_digits WHERE pupil LIKE $1)",
      {mine}, cause);
  if (!onServer.ok()) return fail(cause + onServer.message());
  const std::int64_t serverProblems = onServer.integer(0, 0), serverDrills = onServer.integer(0, 1),
                     serverDigits = onServer.integer(0, 2);
  std::printf(
      "server: %lld problems, %lld drills, %lld wrong digits; sent and taken: %lld, %lld, %lld\n",
      static_cast<long long>(serverProblems), static_cast<long long>(serverDrills),
      static_cast<long long>(serverDigits), static_cast<long long>(problems),
      static_cast<long long>(drills), static_cast<long long>(wrongDigits));
  // A batch given up on may still have reached the server before its
  // answer was lost; any other difference is a row lost or doubled.
  const bool exact =
      serverProblems == problems && serverDrills == drills && serverDigits == wrongDigits;
  if (school.lost > 0 || school.refused > 0)
    return fail(std::to_string(school.lost.load()) + " batches given up, " +
                std::to_string(school.refused.load()) + " refused");
  if (!exact) return fail("the server's rows are not those sent: a row lost or doubled");
  std::printf("every row once: none lost, none doubled\n");
  return 0;
}
