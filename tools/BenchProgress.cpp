// The progress figures of every period of a record, counted as the records
// page counts them, each several times: the median and the slowest, so that
// the periods can be set side by side. Under callgrind, one run of one
// period gives a count of instructions that does not depend on the load.
//   drimo_bench_progress FILE [--today YYYY-MM-DD] [--period N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Progress.h"
#include "tools/ShotDay.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: drimo_bench_progress FILE [--today YYYY-MM-DD] [--period N] [--runs N]\n");
    return 2;
  }
  const char* day = nullptr;
  int only = -1, runs = 7;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--today") == 0) day = argv[i + 1];
    if (std::strcmp(argv[i], "--period") == 0) only = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string cause;
  auto db = records::Database::open(argv[1], records::Database::Access::ReadOnly, cause);
  if (!db) {
    std::fprintf(stderr, "%s: %s\n", argv[1], cause.c_str());
    return 1;
  }
  records::Moment now = records::now();
  if (const auto noon = tools::noonOf(day)) now = *noon;
  for (int p = 0; p < static_cast<int>(std::size(records::ProgressPeriods)); ++p) {
    if (only >= 0 && p != only) continue;
    const records::ProgressPeriod& period = records::ProgressPeriods[p];
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      if (!records::readProgress(*db, period, now, cause)) {
        std::fprintf(stderr, "%s\n", cause.c_str());
        return 1;
      }
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms, slowest %.1f ms (%d runs)\n", period.caption,
                times[times.size() / 2], times.back(), runs);
  }
  return 0;
}
