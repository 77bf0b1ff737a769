// Measures what a pupil waits for at start-up: the time from process start
// to the first painted frame of the main window, and the peak resident size.
// The program runs as a child process several times: the child is drimo's own
// start-up (app/Project1.cpp, built in here with its main renamed), watched
// from the moment the Qt application exists until its window has been
// painted and flushed for the first time. Each run also traces where the time
// went, phase by phase (qt/StartupTrace.h), from main() to that frame.
//   drimo_startup_benchmark [runs]   (offscreen unless QT_QPA_PLATFORM is set)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "qt/StartupTrace.h"

int drimoMain(int argc, char** argv);  // app/Project1.cpp

namespace {

constexpr const char* ChildVariable = "DRIMO_BENCHMARK_FD";

// The moments a run reports, as milliseconds on the monotonic clock.
enum Phase { MainEntered, QtReady, WindowShown, FramePainted, PhaseCount };
const std::array<const char*, PhaseCount> PhaseNames = {
    "process start to main()", "Qt application set up",
    "window with all controls and pictures shown", "first painted frame"};

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

using PhaseTotals = std::array<double, static_cast<int>(qtui::startup::Phase::Count)>;

// What a child reports: its moments and the time spent in each phase.
struct Report {
  std::array<double, PhaseCount> times;
  PhaseTotals phases;
};

std::array<double, PhaseCount> times{};
int reportFd = -1;

// Notes when the first window is shown, waits for its first paint and then
// for the end of that turn of the event loop (the flush to the screen), and
// ends the program.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(std::array<double, PhaseCount>& times, int fd) : times_(times), fd_(fd) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    if (event->type() == QEvent::Show && times_[WindowShown] == 0) times_[WindowShown] = nowMs();
    if (!done_ && event->type() == QEvent::Paint) {
      done_ = true;
      QTimer::singleShot(0, [this] {
        times_[FramePainted] = nowMs();
        const Report report{times_, qtui::startup::totals()};
        if (write(fd_, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
          std::_Exit(3);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  std::array<double, PhaseCount>& times_;
  int fd_;
  bool done_ = false;
};

// Runs as soon as the program has made its Qt application.
void watchStartUp() {
  times[QtReady] = nowMs();
  QCoreApplication::instance()->installEventFilter(new FirstFrame(times, reportFd));
}

int runChild(int fd, int argc, char** argv) {
  times[MainEntered] = nowMs();
  qtui::startup::begin();
  reportFd = fd;
  qAddPreRoutine(watchStartUp);
  return drimoMain(argc, argv);
}

struct Run {
  std::array<double, PhaseCount> sinceStart;  // ms after the fork
  PhaseTotals phases;                         // ms in each phase after main()
  long peakKiB;
};

bool runOnce(const char* self, Run& run) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(pipeFds[0]);
    setenv(ChildVariable, std::to_string(pipeFds[1]).c_str(), 1);
    execl(self, self, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(pipeFds[1]);
  Report report{};
  const ssize_t got = read(pipeFds[0], &report, sizeof report);
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  if (got != static_cast<ssize_t>(sizeof report) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  for (int i = 0; i < PhaseCount; ++i) run.sinceStart[i] = report.times[i] - start;
  run.phases = report.phases;
  run.peakKiB = usage.ru_maxrss;
  return true;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* fd = std::getenv(ChildVariable)) return runChild(std::atoi(fd), argc, argv);

  const int runs = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 100) : 7;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<Run> results;
  for (int i = 0; i < runs; ++i) {
    Run run{};
    if (!runOnce("/proc/self/exe", run)) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    results.push_back(run);
  }

  std::printf("ドリモ start-up, %d runs, platform %s (median, min–max)\n", runs,
              std::getenv("QT_QPA_PLATFORM"));
  for (int phase = 0; phase < PhaseCount; ++phase) {
    std::vector<double> ms;
    for (const Run& r : results) ms.push_back(r.sinceStart[phase]);
    std::printf("  %-38s %7.1f ms  (%.1f–%.1f)\n", PhaseNames[phase], median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
  }
  std::printf("  time in each phase from main() to the first frame (median):\n");
  std::vector<double> ms(results.size());
  for (std::size_t phase = 0; phase < qtui::startup::PhaseNames.size(); ++phase) {
    std::transform(results.begin(), results.end(), ms.begin(),
                   [phase](const Run& r) { return r.phases[phase]; });
    std::printf("    %-36s %7.1f ms\n", qtui::startup::PhaseNames[phase], median(ms));
  }
  std::vector<long> peaks;
  for (const Run& r : results) peaks.push_back(r.peakKiB);
  std::printf("  %-38s %7.1f MiB (%.1f–%.1f)\n", "peak resident size", median(peaks) / 1024.0,
              *std::min_element(peaks.begin(), peaks.end()) / 1024.0,
              *std::max_element(peaks.begin(), peaks.end()) / 1024.0);
  return 0;
}
