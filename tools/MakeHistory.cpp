// Writes a synthetic learning record: years of daily practice, seeded, so a
// given seed always gives the same record. Each day has 14 to 20 drills,
// mostly of 100 problems (ten years come to about 5 million problem rows);
// each fact has a difficulty of its own, so some facts are missed far more
// often than others, and a pupil gets faster over the years. The rows go
// through the records layer exactly as a drill's events do; or, for a
// class on the school's server, each pupil's rows straight into the
// server's tables with COPY (pupil k of the class has seed N + k - 1, so
// its rows are those of a local file made with that seed).
// The history ends today, so every period of the page has practice to show;
// --ending YYYY-MM-DD ends it on a given day (tests compare it with figures
// worked out once).
//   drimo_make_history FILE [--years N | --days N] [--seed N] [--ending DAY]
//   drimo_make_history --server CONNINFO --class NAME --pupils N [--years N | --days N] [--seed N]
//                      [--ending DAY]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "drill/DrillEvents.h"
#include "records/Progress.h"
#include "records/RecordFile.h"
#include "records/RecordWriter.h"
#include "tools/ServerRows.h"
#include "tools/ShotDay.h"

namespace {

constexpr std::int64_t DayMs = 24LL * 3600 * 1000;
constexpr std::int32_t OffsetMinutes = 9 * 60;  // Japan
constexpr std::int32_t Sizes[] = {10, 20, 50, 100, 100, 100, 100, 100, 100, 100, 100, 100};

struct Fact {
  std::int32_t dividend, divisor, quotient, remainder;
  double missChance;
};

// Every division of the three kinds a drill asks: a one-digit divisor and quotient.
std::vector<Fact> factsOf(drill::DrillKind kind, std::mt19937_64& random) {
  std::uniform_real_distribution<double> chance(0.01, 0.25);
  std::vector<Fact> facts;
  for (std::int32_t divisor = 1; divisor <= 9; ++divisor)
    for (std::int32_t quotient = 1; quotient <= 9; ++quotient)
      for (std::int32_t remainder = 0; remainder < divisor; ++remainder) {
        const bool even = remainder == 0;
        if ((kind == drill::DrillKind::Even) != even) continue;
        if (kind == drill::DrillKind::Hard && divisor * quotient + remainder < 50) continue;
        facts.push_back({divisor * quotient + remainder, divisor, quotient, remainder,
                         chance(random)});
      }
  return facts;
}

int usage() {
  std::cerr
      << "usage: drimo_make_history FILE [--years N | --days N] [--seed N] [--ending YYYY-MM-DD]\n"
         "       drimo_make_history --server CONNINFO --class NAME --pupils N "
         "[--years N | --days N] [--seed N] [--ending YYYY-MM-DD]\n"
         "The history ends today unless --ending names its last day.\n";
  return 2;
}

// Local midnight of the history's first day, so that its last is ending.
std::int64_t firstDayMs(records::Day ending, int days) {
  const records::Day first = ending - std::chrono::days(days - 1);
  return std::chrono::sys_seconds(first).time_since_epoch().count() * 1000 -
         OffsetMinutes * 60'000LL;
}

// One day's events at a time; false (and the cause) stops the history.
using DaySink = std::function<bool(const std::vector<records::Event>&, std::string&)>;

// The days of one pupil's history, seeded; the number of problem rows.
std::int64_t makeHistory(std::int64_t firstDay, int days, std::uint64_t seed, const DaySink& sink,
                         std::string& cause) {
  std::mt19937_64 random(seed);
  std::vector<std::vector<Fact>> factsByKind;
  for (const auto& row : drill::DrillKinds) factsByKind.push_back(factsOf(row.kind, random));
  std::uniform_int_distribution<int> drillsADay(14, 20);
  std::uniform_int_distribution<int> pickKind(0, static_cast<int>(std::size(drill::DrillKinds)) - 1);
  std::uniform_int_distribution<int> pickSize(0, static_cast<int>(std::size(Sizes)) - 1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> digit(0, 9);

  std::int64_t problemRows = 0;
  for (int day = 0; day < days; ++day) {
    std::vector<records::Event> events;
    // Slower in the first years, quicker later.
    const double pace = 1.0 - 0.5 * day / days;
    std::int64_t at = firstDay + day * DayMs + 16 * 3600 * 1000LL;  // from 16:00
    const int drills = drillsADay(random);
    for (int d = 0; d < drills; ++d) {
      const std::int64_t id = static_cast<std::int64_t>(random() >> 1) | 1;
      const int kindIndex = pickKind(random);
      const auto kind = drill::DrillKinds[kindIndex];
      const std::vector<Fact>& facts = factsByKind[static_cast<std::size_t>(kindIndex)];
      const std::int32_t size = Sizes[pickSize(random)];
      const std::int64_t started = at;
      events.push_back(records::DrillStarted{id, std::string(kind.name), size,
                                             {started, OffsetMinutes}});
      std::int32_t firstTry = 0, mistakes = 0;
      for (std::int32_t place = 1; place <= size; ++place) {
        const Fact& fact = facts[random() % facts.size()];
        events.push_back(records::ProblemShown{id, place, fact.dividend, fact.divisor,
                                               fact.quotient, fact.remainder, at});
        ++problemRows;
        bool missed = false;
        while (unit(random) < fact.missChance * pace * (missed ? 0.5 : 1.0)) {
          at += static_cast<std::int64_t>(800 + 2000 * unit(random) * pace);
          events.push_back(records::WrongDigit{id, place, "quotient", digit(random), at});
          ++mistakes;
          missed = true;
        }
        at += static_cast<std::int64_t>(1000 + 4000 * unit(random) * pace);
        events.push_back(records::RightAnswer{id, place, at});
        if (!missed) ++firstTry;
        at += 600;  // the advance delay
      }
      const std::int32_t seconds = static_cast<std::int32_t>((at - started) / 1000);
      events.push_back(records::DrillEnded{
          id, records::Results{firstTry, mistakes, firstTry * 100 / size, seconds},
          {at, OffsetMinutes}});
      at += static_cast<std::int64_t>(60'000 * (1 + 10 * unit(random)));
    }
    if (!sink(events, cause)) return -1;
  }
  return problemRows;
}

// Pupil k of the class: its name, and its seed.
std::string pupilName(const std::string& className, int k) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", k);
  return className + "-" + number;
}

int writeClass(const std::string& server, const std::string& className, int pupils,
               std::int64_t firstDay, int days, std::uint64_t seed) {
  std::string cause;
  tools::ServerRows rows(server, cause);
  if (!rows.connected()) {
    std::cerr << "drimo_make_history: " << cause << '\n';
    return 1;
  }
  std::int64_t problemRows = 0;
  for (int k = 1; k <= pupils; ++k) {
    const std::string pupil = pupilName(className, k);
    const std::int64_t made = rows.beginPupil(pupil, className, cause)
                                  ? makeHistory(
                                        firstDay, days, seed + static_cast<std::uint64_t>(k - 1),
                                        [&](const std::vector<records::Event>& events,
                                            std::string&) { return rows.add(events), true; },
                                        cause)
                                  : -1;
    if (made < 0 || !rows.endPupil(tools::ServerRows::Arrival::ProblemsFirst, cause)) {
      std::cerr << "drimo_make_history: " << pupil << ": " << cause << '\n';
      return 1;
    }
    problemRows += made;
  }
  std::printf("%d pupils of %s, %d days, %lld problem rows", pupils, className.c_str(), days,
              static_cast<long long>(problemRows));
  return 0;
}

int writeFile(const std::string& path, std::int64_t firstDay, int days, std::uint64_t seed) {
  auto opened = records::openRecordFile(path, 1000, {firstDay, OffsetMinutes});
  if (!opened.db) {
    std::cerr << "drimo_make_history: " << path << ": " << opened.cause << '\n';
    return 1;
  }
  std::string cause;
  opened.db->exec("PRAGMA synchronous=NORMAL", cause);  // one sync at the end is enough
  records::RecordWriter writer(*opened.db);
  const std::int64_t problemRows = makeHistory(
      firstDay, days, seed,
      [&](const std::vector<records::Event>& events, std::string& why) {
        return writer.write(events, why);
      },
      cause);
  if (problemRows < 0) {
    std::cerr << "drimo_make_history: " << path << ": " << cause << '\n';
    return 1;
  }
  opened.db->exec("PRAGMA wal_checkpoint(TRUNCATE)", cause);
  std::printf("%d days, %lld problem rows written to %s", days, static_cast<long long>(problemRows),
              path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string path, server, className;
  int pupils = 0;
  int years = 10;
  int onlyDays = 0;  // a short history for tests, instead of years
  std::uint64_t seed = 1;
  records::Day ending = records::localDay(records::Moment{records::now().ms, OffsetMinutes});
  int i = 1;
  if (argv[1][0] != '-') path = argv[i++];
  for (; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--years")
      years = std::atoi(argv[i + 1]);
    else if (option == "--days")
      onlyDays = std::atoi(argv[i + 1]);
    else if (option == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--server")
      server = argv[i + 1];
    else if (option == "--class")
      className = argv[i + 1];
    else if (option == "--pupils")
      pupils = std::atoi(argv[i + 1]);
    else if (option == "--ending") {
      const auto noon = tools::noonOf(argv[i + 1]);
      if (!noon) return usage();
      ending = records::localDay(*noon);
    } else
      return usage();
  }
  if (i != argc || years < 1 || years > 100 || onlyDays < 0 || onlyDays > 36500) return usage();
  if (path.empty() == server.empty()) return usage();
  if (!server.empty() && (className.empty() || pupils < 1 || pupils > 99)) return usage();

  const auto begun = std::chrono::steady_clock::now();
  const int days = onlyDays > 0 ? onlyDays : years * 365;
  const std::int64_t firstDay = firstDayMs(ending, days);
  const int status = path.empty() ? writeClass(server, className, pupils, firstDay, days, seed)
                                  : writeFile(path, firstDay, days, seed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  if (status == 0) std::printf(" in %.1f s\n", seconds);
  return status;
}
