// Runs the real window under random input.
//   window_fuzz [--seed N | --seeds FIRST-LAST] [--events COUNT] [--replay FILE]
//               [--close]
// Each seed gets a fresh window and COUNT events. With --close the window is
// then closed as its close button does, with the timers running and, for
// even seeds, an error box open; the program's event loop must end with 0. A fault prints the seed,
// the event number and the events before it, and the exit code is 1; the same seed and count replay
// it. A replay file lists "seed events" per line
// ('#' starts a comment): the seeds that once found a fault.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qt/FontSubstitutes.h"
#include "window/WindowFuzzer.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: window_fuzz [--seed N | --seeds FIRST-LAST] [--events COUNT] "
               "[--replay FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();

  std::vector<std::pair<std::uint32_t, long long>> runs;
  std::uint32_t first = 1, last = 1;
  long long events = 1000;
  std::string replay;
  bool close = false;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--seed" && hasValue) {
      first = last = args[++i].toUInt();
    } else if (arg == "--seeds" && hasValue) {
      const QStringList range = args[++i].split('-');
      if (range.size() != 2) return usage();
      first = range[0].toUInt();
      last = range[1].toUInt();
    } else if (arg == "--events" && hasValue) {
      events = args[++i].toLongLong();
    } else if (arg == "--close") {
      close = true;
    } else if (arg == "--replay" && hasValue) {
      replay = args[++i].toStdString();
    } else {
      return usage();
    }
  }
  if (!replay.empty()) {
    std::ifstream in(replay);
    if (!in) {
      std::fprintf(stderr, "window_fuzz: cannot read %s\n", replay.c_str());
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::uint32_t seed = 0;
      long long count = 0;
      if (fields >> seed >> count) runs.emplace_back(seed, count);
    }
  } else {
    for (std::uint32_t seed = first; seed <= last && seed >= first; ++seed)
      runs.emplace_back(seed, events);
  }

  long long total = 0, steps = 0, ticks = 0, drills = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto [seed, count] : runs) {
    windowfuzz::WindowFuzzer fuzzer(seed);
    if (auto fault = fuzzer.run(count)) {
      std::fprintf(stderr,
                   "window_fuzz: FAULT at %s\nreplay: window_fuzz --seed %u --events %lld\n",
                   fault->c_str(), seed, fuzzer.eventsRun());
      return 1;
    }
    if (close) {
      const int code = fuzzer.closeInEventLoop(seed % 2 == 0);
      if (fuzzer.fault()) {
        std::fprintf(stderr, "window_fuzz: FAULT at seed %u while closing: %s\n", seed,
                     fuzzer.fault()->c_str());
        return 1;
      }
      if (code != 0) {
        std::fprintf(stderr, "window_fuzz: seed %u: closing the window ended the loop with %d\n",
                     seed, code);
        return 1;
      }
    }
    total += count;
    steps += fuzzer.formSteps();
    ticks += fuzzer.timerTicks();
    drills += fuzzer.drillsFinished();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "window_fuzz: %zu seed(s), %lld events%s, %lld form steps (%lld timer ticks), "
      "%lld drills finished, nothing found; %.1f s\n",
      runs.size(), total, close ? ", each window closed at the end" : "", steps, ticks, drills,
      seconds);
  return 0;
}
