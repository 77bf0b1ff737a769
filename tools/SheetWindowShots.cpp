// The teachers' worksheet window, offscreen: the time from the start of the
// program to the window shown with its first preview, the time an option
// change takes to draw the preview again, and the window grabbed to PNG with
// each kind of sheet chosen, a count beyond one page, and the remainder
// preset with its answers (docs/sheet-window.png), and the mistake notebook's
// sheet of the record in XDG_DATA_HOME, at 1366 × 720:
// drimo_sheet_window_shots [folder]
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "command/NotebookSheet.h"
#include "qt/FontSubstitutes.h"
#include "qt/sheetwindow/SheetWindow.h"
#include "records/Location.h"

namespace {

double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void click(qtui::SheetWindow& window, const char* name) {
  auto* button = window.findChild<QAbstractButton*>(name);
  // On the box or the dot: a tick box can be wider than its caption.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : ".";

  qtui::SheetWindow window;
  // As on a 1366 × 768 laptop, less a panel.
  window.resize(1366, 720);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.grab();  // the first frame, preview included
  // Processor time too: on a busy machine it is what the program itself
  // costs, whatever else runs.
  std::printf("window with its first preview: %.0f ms after start, %.0f ms of processor time\n",
              static_cast<double>(sinceStart.nsecsElapsed()) / 1e6, cpuMilliseconds());

  // A teacher's series of changes, each painted again: ticks, other kinds
  // of sheet, the size, a count over pages, problems per page, a class set.
  auto choose = [&](const char* name, int item) {
    window.findChild<QComboBox*>(name)->setCurrentIndex(item);
  };
  auto number = [&](const char* name, int value) {
    window.findChild<QSpinBox*>(name)->setValue(value);
  };
  const std::vector<std::function<void()>> changes = {
      [&] { click(window, "answers"); }, [&] { click(window, "nameField"); },
      [&] { click(window, "kind1"); },   [&] { click(window, "classFields"); },
      [&] { choose("size", 1); },        [&] { choose("size", 2); },
      [&] { choose("size", 0); },        [&] { click(window, "kind6"); },
      [&] { number("count", 60); },      [&] { number("perPage", 20); },
      [&] { number("perPage", 0); },     [&] { click(window, "kind4"); },
      [&] { click(window, "row5"); },    [&] { click(window, "kind5"); },
      [&] { click(window, "score"); },   [&] { number("copies", 5); },
      [&] { number("copies", 1); },      [&] { choose("paper", 2); },
      [&] { click(window, "kind0"); },   [&] { click(window, "answers"); },
  };
  std::vector<double> redraws, cpu;
  for (const auto& change : changes) {
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMilliseconds();
    change();
    window.grab();
    redraws.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    cpu.push_back(cpuMilliseconds() - cpuBefore);
  }
  std::printf("each change, in order (ms):");
  for (double ms : redraws) std::printf(" %.0f", ms);
  std::printf("\n");
  std::sort(redraws.begin(), redraws.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf(
      "option changed to preview painted: median %.0f ms (%.0f ms of processor time), "
      "slowest %.0f ms (%.0f ms)\n",
      redraws[redraws.size() / 2], cpu[cpu.size() / 2], redraws.back(), cpu.back());

  const char* kinds[] = {"kind0", "kind1", "kind2", "kind3", "kind4", "kind5", "kind6"};
  for (int i = 0; i < 7; ++i) {
    click(window, kinds[i]);
    const QString path = folder + QString("/sheet-window-%1.png").arg(i);
    if (!window.grab().toImage().save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  // A division sheet of one's own with more problems than one page holds.
  window.findChild<QComboBox*>("list")->setCurrentIndex(1);
  window.findChild<QSpinBox*>("count")->setValue(200);
  if (!window.grab().toImage().save(folder + "/sheet-window-pages.png")) return 1;
  // The mistake notebook of the record in XDG_DATA_HOME, or its empty
  // notebook's words.
  const std::optional<records::Location> location = records::locate();
  const std::string record = location ? location->file() : std::string();
  window.readNotebook = [record](app::SheetOrder& order, const qtui::NotebookOwner& whose) {
    return command::fillMissedSheet(order, {whose.file, whose.pupil, record}, records::now());
  };
  window.findChild<QComboBox*>("list")->setCurrentIndex(3);
  if (!window.grab().toImage().save(folder + "/sheet-window-missed.png")) return 1;
  // The remainder preset with its answer sheet beside it.
  click(window, "kind1");
  click(window, "answers");
  if (!window.grab().toImage().save(folder + "/sheet-window.png")) return 1;
  return 0;
}
