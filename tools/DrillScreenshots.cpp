// Grabs one drill as a pupil sees it into PNG files, without a display:
// drimo_drill_screenshots [dir] writes drill-1-start.png, drill-2-wrong.png,
// drill-3-right.png and drill-4-results.png, then the ends of two more
// drills with the widest figures: drill-5-perfect.png (100 of 100 in 99 分
// 59 秒) and drill-6-restart.png (a new drill started during the delay);
// drill-7-review.png, a review of three facts with 100 chosen, one answered.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "app/Form1.h"
#include "drill/DueFacts.h"
#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"

namespace {

// Three facts due, as a record would give them.
class ThreeDue : public drill::DueFacts {
 public:
  std::vector<core::TProblem> dueToday() override {
    return {{7, 8, 56, 0, 0}, {3, 4, 12, 0, 0}, {9, 8, 72, 0, 0}};
  }
};

bool save(qtui::FormWindow& window, const QDir& dir, const char* name) {
  QApplication::processEvents();
  const QString path = dir.filePath(name);
  if (window.grab().toImage().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

  app::TForm1 form;
  qtui::FormWindow window(form);
  window.setTimersRunning(false);
  window.show();
  auto type = [&](char key) { window.dispatch([&] { form.KeyPress(key); }); };
  auto tick = [&](vcl::TTimer& timer, int times) {
    for (int i = 0; i < times; ++i) window.dispatch([&] { timer.Timer(); });
  };
  auto current = [&] { return form.Tables.Problems[form.Drill.CurrentNo - 1]; };
  auto answer = [&] {
    type(static_cast<char>('0' + current().Quotient));
    if (current().Remainder > 0) type(static_cast<char>('0' + current().Remainder));
  };

  form.RadioGroup1.SetItemIndex(0);
  window.dispatch([&] { form.Button29Click(&form.Button29); });
  bool ok = save(window, dir, "drill-1-start.png");

  // Problem 1 right, problem 2 after a wrong quotient, then the wrong digit
  // of problem 3 still on screen.
  answer();
  tick(form.Timer1, 6);
  type(static_cast<char>('0' + (current().Quotient + 1) % 10));
  type('c');
  answer();
  tick(form.Timer1, 6);
  type(static_cast<char>('0' + (current().Quotient + 1) % 10));
  ok = save(window, dir, "drill-2-wrong.png") && ok;

  type('c');
  answer();
  ok = save(window, dir, "drill-3-right.png") && ok;

  tick(form.Timer1, 6);
  while (form.Drill.CurrentNo < form.Drill.DrillSize) {
    tick(form.Timer2, 37);  // the pupil takes a few seconds per problem
    answer();
    tick(form.Timer1, 6);
  }
  answer();
  tick(form.Timer2, 1);
  ok = save(window, dir, "drill-4-results.png") && ok;

  form.RadioGroup1.SetItemIndex(3);
  window.dispatch([&] { form.Button31Click(&form.Button31); });
  for (int i = 0; i < 59999; ++i) form.Timer2Timer(&form.Timer2);
  while (form.Drill.CurrentNo < form.Drill.DrillSize) {
    answer();
    tick(form.Timer1, 6);
  }
  answer();
  tick(form.Timer1, 6);
  tick(form.Timer2, 1);
  ok = save(window, dir, "drill-5-perfect.png") && ok;

  form.RadioGroup1.SetItemIndex(0);
  window.dispatch([&] { form.Button29Click(&form.Button29); });
  answer();
  tick(form.Timer1, 3);
  window.dispatch([&] { form.Button29Click(&form.Button29); });
  ok = save(window, dir, "drill-6-restart.png") && ok;

  ThreeDue due;
  form.Review = &due;
  form.RadioGroup1.SetItemIndex(3);
  window.dispatch([&] { form.Button31Click(&form.Button31); });
  answer();
  tick(form.Timer1, 6);
  ok = save(window, dir, "drill-7-review.png") && ok;
  form.Review = nullptr;
  return ok ? 0 : 1;
}
