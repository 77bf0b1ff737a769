// Times the queries a records page asks of a large learning record (made by
// drimo_make_history): the list of drills, drills a day, first-try rate and
// seconds a problem per kind and month, the facts missed in the last year
// with the day each was last missed, one drill with its problems, and the
// mistake notebook. Each runs several times; the median and the slowest are
// reported.
//   drimo_bench_record_queries FILE [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Notebook.h"
#include "records/Reading.h"

namespace {

constexpr const char* Queries[][2] = {
    {"drills a day, all years",
     "SELECT date(started_ms / 1000 + started_offset * 60, 'unixepoch') AS day, count(*) "
     "FROM drills GROUP BY day"},
    {"first-try rate and seconds a problem, per kind and month",
     "SELECT kind, strftime('%Y-%m', started_ms / 1000 + started_offset * 60, 'unixepoch') AS month, "
     "100.0 * sum(first_try) / sum(size), 1.0 * sum(seconds) / sum(size) "
     "FROM drills WHERE finished GROUP BY kind, month"},
    {"facts missed in the last year, with the last day missed",
     "SELECT dividend, divisor, count(*), max(shown_ms) FROM problems "
     "WHERE first_try = 0 AND shown_ms >= (SELECT max(started_ms) FROM drills) - 365 * 86400000 "
     "GROUP BY dividend, divisor ORDER BY count(*) DESC"},
    {"facts missed over all years",
     "SELECT dividend, divisor, count(*), max(shown_ms) FROM problems WHERE first_try = 0 "
     "GROUP BY dividend, divisor"},
    {"one fact's history (56 ÷ 7)",
     "SELECT count(*), sum(first_try = 0), max(shown_ms) FROM problems "
     "WHERE dividend = 56 AND divisor = 7"},
};

double timeMs(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(timeMs(work));
  std::sort(times.begin(), times.end());
  std::printf("%-58s median %7.1f ms, slowest %7.1f ms\n", what, times[times.size() / 2],
              times.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: drimo_bench_record_queries FILE [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::string cause;
  auto db = records::Database::open(argv[1], records::Database::Access::ReadOnly, cause);
  if (!db) {
    std::fprintf(stderr, "%s: %s\n", argv[1], cause.c_str());
    return 1;
  }
  std::int64_t someDrill = 0;
  report("the list of drills, newest first", runs, [&] {
    const auto rows = records::listDrills(*db, cause);
    if (rows && !rows->empty()) someDrill = (*rows)[rows->size() / 2].id;
  });
  for (const auto& [what, sql] : Queries)
    report(what, runs, [&, sql = sql] {
      records::Statement s = db->prepare(sql, cause);
      while (s.step()) {
      }
    });
  report("one drill with its problems and wrong digits", runs,
         [&] { records::readDrill(*db, someDrill, cause); });
  // The notebook on the day after the last drill, as the review and the
  // missed sheet read it.
  records::Statement last = db->prepare(
      "SELECT started_ms / 1000 + started_offset * 60 FROM drills ORDER BY started_ms DESC LIMIT 1",
      cause);
  const records::Day today = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(
                                 std::chrono::seconds(last && last.step() ? last.integer(0) : 0))) +
                             std::chrono::days(1);
  std::size_t facts = 0;
  report("the mistake notebook", runs, [&] {
    facts = records::readNotebook(*db, today, {}, cause)
                .value_or(std::vector<records::NotebookFact>{})
                .size();
  });
  std::printf("  (%zu facts in the notebook)\n", facts);
  return 0;
}
