// Measures how long a typed answer digit takes to reach the window's pixels:
// the key event, the answer check with its feedback and log line, and the
// repaint of what changed. Runs offscreen through drills of 100 problems,
// right answers and wrong digits with their C, with the learning record on
// (a file on disk in a temporary folder), and reports the times against one
// frame at 60 Hz: drimo_bench_drill_key [keys] [--no-record]
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"
#include "records/Recorder.h"

namespace {

constexpr double FrameMs = 16.0;

// Adds up the area the window repaints.
class PaintMeter : public QObject {
 public:
  long long area = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        area += static_cast<long long>(r.width()) * r.height();
    return false;
  }
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  const int wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const bool recording = !(argc > 2 && std::string(argv[2]) == "--no-record");

  char folder[] = "/tmp/drimo-bench-XXXXXX";
  if (!::mkdtemp(folder)) return 2;
  const records::Location location{std::string(folder) + "/drimo"};
  records::Recorder recorder(location, std::cerr);
  app::TForm1 form;
  if (recording) {
    form.Events = &recorder;
    recorder.start();
  }
  qtui::FormWindow window(form);
  window.setTimersRunning(false);
  window.show();
  PaintMeter meter;
  window.installEventFilter(&meter);
  QApplication::processEvents();

  std::vector<double> times;
  long long paintedArea = 0;
  // One typed character, timed from the key press until its pixels are painted.
  auto press = [&](char key) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    const QString text(QChar::fromLatin1(key));
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    meter.area = 0;
    const auto start = std::chrono::steady_clock::now();
    QApplication::sendEvent(target, &down);
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    QApplication::sendEvent(target, &up);
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    paintedArea += meter.area;
  };
  auto digit = [](int d) { return static_cast<char>('0' + d); };

  form.RadioGroup1.SetItemIndex(3);
  while (static_cast<int>(times.size()) < wanted) {
    if (form.Drill.CurrentNo == 0 || form.Image64.Visible())
      window.dispatch([&] { form.Button29Click(&form.Button29); });
    const core::TProblem problem = form.Tables.Problems[form.Drill.CurrentNo - 1];
    if (form.Drill.CurrentNo % 5 == 0) {
      press(digit((problem.Quotient + 1) % 10));  // "ちがうよ"
      press('c');
    }
    press(digit(problem.Quotient));
    press(digit(problem.Remainder));  // "ＯＫ!", the reward, the log line
    for (int i = 0; i < 6; ++i) window.dispatch([&] { form.Timer1.Timer(); });
    QApplication::processEvents();
  }

  const double windowArea = static_cast<double>(window.width()) * window.height();
  std::printf(
      "key press to pixels over %zu keys, recording %s: median %.3f ms, 95%% %.3f ms, "
      "99%% %.3f ms, max %.3f ms (one frame: %.0f ms)\n",
      times.size(), recording ? "on" : "off", percentile(times, 0.5), percentile(times, 0.95),
      percentile(times, 0.99), *std::max_element(times.begin(), times.end()), FrameMs);
  std::printf(
      "repainted per key: %.1f%% of the window on average\n",
      100.0 * static_cast<double>(paintedArea) / static_cast<double>(times.size()) / windowArea);
  recorder.windowClosed();
  recorder.flush();
  std::error_code ignored;
  if (recording)
    std::printf("record file and its journal: %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(location.file(), ignored) +
                                            std::filesystem::file_size(location.file() + "-wal",
                                                                       ignored)));
  std::filesystem::remove_all(folder, ignored);
  return percentile(times, 0.95) < FrameMs ? 0 : 1;
}
