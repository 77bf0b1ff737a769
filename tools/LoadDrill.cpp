// A drill of 100 answered at typing speed on a busy machine: beside the
// window run CPU burners (two by default), and a typist answers each problem
// a reaction time after it shows, one key per interval, with the window's
// real timers running. Reports whether every digit was judged in the order
// typed, the advance delays between a right answer and the next problem, and
// the time the results show against the wall-clock time the drill took.
//   drimo_load_drill [burners] [key interval in ms]
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Busy processes beside the program, ended at the end.
std::vector<pid_t> startBurners(int count) {
  std::vector<pid_t> burners;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
    if (pid > 0) burners.push_back(pid);
  }
  return burners;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int burnerCount = argc > 1 ? std::max(0, std::atoi(argv[1])) : 2;
  const int keyMs = argc > 2 ? std::max(20, std::atoi(argv[2])) : 200;
  const std::vector<pid_t> burners = startBurners(burnerCount);

  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  app::TForm1 form;
  qtui::FormWindow window(form);
  window.showCentred();
  QApplication::processEvents();

  Clock::time_point drillStart, drillEnd;
  bool over = false;

  // Every key the form judges, against the order typed.
  std::deque<char> typed;
  long long judged = 0, outOfOrder = 0, typedCount = 0;
  auto keyPress = form.OnKeyPress;
  form.OnKeyPress = [&](vcl::TObject* sender, char& key) {
    if (!typed.empty() && typed.front() == key) {
      typed.pop_front();
      ++judged;
    } else {
      ++outOfOrder;
    }
    keyPress(sender, key);
    if (core::drillOver(form.Drill) && !over) {
      over = true;
      drillEnd = Clock::now();
    }
  };

  // The advance delay: from the right answer to the next problem on show.
  std::vector<double> delays;
  Clock::time_point rightAt;
  bool waiting = false;
  int shownNo = 0;

  auto type = [&](int digit) {
    const QString text = QString::number(digit);
    typed.push_back(static_cast<char>('0' + digit));
    ++typedCount;
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier,
                      text, false, 1);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, Qt::Key_0 + digit, Qt::NoModifier,
                      text, false, 1);
    if (form.Label13.Visible() && !waiting) {
      waiting = true;
      rightAt = Clock::now();
    }
  };

  // The typist: a reaction time after a problem shows, then one key per
  // interval, right answers only.
  QTimer typist;
  typist.setTimerType(Qt::PreciseTimer);
  typist.setInterval(2);
  std::vector<int> pending;
  Clock::time_point nextKey;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    const core::DrillState& d = form.Drill;
    if (core::drillOver(d)) {
      if (form.Edit5.Visible()) QCoreApplication::quit();
      return;
    }
    if (d.CurrentNo != shownNo && d.CurrentNo > 0) {
      if (waiting) delays.push_back(secondsSince(rightAt));
      waiting = false;
      shownNo = d.CurrentNo;
      const core::TProblem& p = form.Tables.Problems[d.CurrentNo - 1];
      pending = {p.Quotient};
      if (p.Remainder > 0) pending.push_back(p.Remainder);
      nextKey = Clock::now() + std::chrono::milliseconds(keyMs);
    }
    if (!pending.empty() && Clock::now() >= nextKey) {
      type(pending.front());
      pending.erase(pending.begin());
      nextKey = Clock::now() + std::chrono::milliseconds(keyMs);
    }
  });

  form.RadioGroup1.SetItemIndex(3);  // 100 problems
  window.sync();
  QTimer::singleShot(100, [&] {
    drillStart = Clock::now();
    QTest::mouseClick(window.widgetOf(form.Button29), Qt::LeftButton);
    typist.start();
  });
  QTimer::singleShot(30 * 60 * 1000, [] { QCoreApplication::exit(1); });
  const std::string loadBefore = loadAverage();
  const int code = QApplication::exec();
  for (pid_t pid : burners) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (code != 0 || !over) {
    std::printf("the drill did not reach its results\n");
    return 1;
  }

  const double wall = std::chrono::duration<double>(drillEnd - drillStart).count();
  const int shownSeconds =
      std::atoi(form.Edit5.Text().c_str()) * 60 + std::atoi(form.Edit6.Text().c_str());
  const double clockSeconds = form.Drill.ClockTicks / 10.0;
  std::sort(delays.begin(), delays.end());
  double sum = 0;
  for (double d : delays) sum += d;
  const bool delaysOk = !delays.empty() && delays.front() >= 0.5 && delays.back() <= 1.0;
  const double shownError = (shownSeconds - wall) / wall * 100;
  const double clockError = (clockSeconds - wall) / wall * 100;
  std::printf(
      "burners: %d beside the program (load average %s at the start, %s at the end)\n"
      "typing: a key every %d ms; %lld digits typed, %lld judged in order, %lld out of order, "
      "%zu never judged\n"
      "advance delay over %zu problems: min %.3f s, mean %.3f s, max %.3f s (%s)\n"
      "drill: %.2f s on the wall clock from the start to the last answer; the results show "
      "%s min %s s (%+.2f%%); the drill clock counted %.1f s (%+.2f%%)\n",
      burnerCount, loadBefore.c_str(), loadAverage().c_str(), keyMs, typedCount, judged, outOfOrder,
      typed.size(), delays.size(), delays.empty() ? 0 : delays.front(),
      delays.empty() ? 0 : sum / static_cast<double>(delays.size()),
      delays.empty() ? 0 : delays.back(),
      delaysOk ? "all within 0.5–1 s" : "NOT all within 0.5–1 s", wall, form.Edit5.Text().c_str(),
      form.Edit6.Text().c_str(), shownError, clockSeconds, clockError);
  const bool ok = outOfOrder == 0 && typed.empty() && delaysOk && std::abs(clockError) <= 1.0 &&
                  std::abs(shownError) <= 2.0;
  std::printf("%s\n", ok ? "all within bounds" : "OUT OF BOUNDS");
  return ok ? 0 : 1;
}
