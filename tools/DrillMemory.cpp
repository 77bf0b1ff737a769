// Checks that the window's memory settles: one drill of 100 problems answered
// through typed keys, then many drill starts in the same process. Peak
// resident size after the starts must stay within 1 MiB of where the first
// drill left it (a leak or a cache that grows per drill fails this).
//   drimo_drill_memory [starts]   (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Form1.h"
#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"

namespace {

constexpr long AllowedGrowthKiB = 1024;

// Peak resident size so far (VmHWM), in KiB.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

  app::TForm1 form;
  qtui::FormWindow window(form);
  window.setTimersRunning(false);
  window.show();
  QApplication::processEvents();

  auto press = [&](char key) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    const QString text(QChar::fromLatin1(key));
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
  };
  auto digit = [](int d) { return static_cast<char>('0' + d); };
  auto start = [&] { window.dispatch([&] { form.Button29Click(&form.Button29); }); };

  // One drill of 100 problems, a wrong digit now and then, to its results.
  form.RadioGroup1.SetItemIndex(3);
  start();
  int answered = 0;
  while (form.Drill.CurrentNo != 0 && !form.Image64.Visible() && answered < 100) {
    const core::TProblem problem = form.Tables.Problems[form.Drill.CurrentNo - 1];
    if (answered % 5 == 0) {
      press(digit((problem.Quotient + 1) % 10));
      press('c');
    }
    press(digit(problem.Quotient));
    press(digit(problem.Remainder));
    for (int i = 0; i < 6; ++i) window.dispatch([&] { form.Timer1.Timer(); });
    QApplication::processEvents();
    ++answered;
  }
  window.dispatch([&] { form.Timer2.Timer(); });  // the clock brings up the results
  QApplication::processEvents();
  const bool finished = form.Edit5.Visible();
  const long afterDrill = peakKiB();

  // Then drill after drill started, each shown, none answered.
  for (int i = 0; i < starts; ++i) {
    start();
    QApplication::processEvents();
  }
  const long afterStarts = peakKiB();

  const long growth = afterStarts - afterDrill;
  std::printf("peak resident size after a drill of %d problems: %.2f MiB\n", answered,
              afterDrill / 1024.0);
  std::printf("after %d more drill starts: %.2f MiB (%+ld KiB, allowed %+ld KiB)\n", starts,
              afterStarts / 1024.0, growth, AllowedGrowthKiB);
  if (!finished) std::printf("the drill did not reach its results\n");
  return finished && afterDrill > 0 && growth <= AllowedGrowthKiB ? 0 : 1;
}
