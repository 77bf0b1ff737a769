// Random input on the real window: a seeded stream of toolkit events (keys
// with auto-repeat, mouse presses, moves, drags and double clicks, clicks on
// the drill buttons and radio items, the window hidden, minimised, covered,
// left and come back to, timers ticked by hand and by the event loop) handed
// to the offscreen platform the way a user's arrive. Every form-level step
// the window makes of them goes through the event fuzzer's model, and after
// every event what the window shows is compared with what the form holds.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QWindow;

#include "app/Form1.h"
#include "fuzz/Events.h"
#include "fuzz/Invariants.h"
#include "qt/FormWindow.h"
#include "window/ShownChecks.h"

namespace windowfuzz {

class WindowFuzzer : public QObject {
 public:
  explicit WindowFuzzer(std::uint32_t seed);
  ~WindowFuzzer() override;

  // Runs `count` events; returns the first fault found, naming the seed and
  // the event number, or nothing.
  std::optional<std::string> run(long long count);

  // Closes the window as its close button does while the program's event
  // loop runs with live timers (and, if asked, an error box open), and
  // returns what the loop returned; the model follows every tick until then.
  // A fault seen meanwhile is returned by `fault`.
  int closeInEventLoop(bool withBox);
  const std::optional<std::string>& fault() const { return failure_; }

  // Events whose delivery the program ignores because the window or a box
  // blocked them are counted too; these are for the run's summary.
  long long formSteps() const { return formSteps_; }
  long long timerTicks() const { return timerTicks_; }
  int drillsFinished() const { return drillsFinished_; }
  // Events run so far, the one that found a fault included.
  long long eventsRun() const { return eventsRun_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One event of the stream; returns what it did, for the failure report.
  std::string nextEvent();
  std::string keyEvent();
  std::string typeAnswer();
  std::string mouseEvent();
  std::string controlClick();
  std::string windowEvent();
  std::string handTicks();
  std::string loopTicks();
  std::string boxEvent();

  // Delivery the way the platform hands input to the application; each
  // delivery is followed by the checks.
  void key(int code, Qt::KeyboardModifiers modifiers, const QString& text, int repeats);
  void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at);
  QWindow* mouseWindow();
  void press(Qt::MouseButton button, QPoint at);
  void release(Qt::MouseButton button, QPoint at);
  void move(QPoint to);
  void click(QPoint at);
  void settle();
  void delivered();

  // One form-level step, with the model following it.
  template <class Run>
  void modelStep(const fuzz::Event& step, Run run);
  void installHooks();
  void noteCanvas();

  QPoint centre(const vcl::TControl& control) const;
  QPoint inside(const vcl::TControl& control);
  QPoint anywhere();
  vcl::TImage& randomKey();
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return pick(100) < percent; }

  std::uint32_t seed_;
  std::mt19937 rng_;
  std::uint32_t clock_;
  bool trace_;  // every delivery on the log
  std::unique_ptr<app::TForm1> form_;
  std::unique_ptr<CanvasTee> tee_;
  std::unique_ptr<qtui::FormWindow> window_;
  std::unique_ptr<QWidget> other_;  // another program's window
  std::unique_ptr<fuzz::Checker> checker_;
  std::unique_ptr<ShownChecks> shown_;
  std::vector<std::string> errors_;
  std::optional<std::string> failure_;
  bool forwarding_ = false;
  bool inMouseStep_ = false;  // a mouse event of the window's own is running
  // Ticks the event loop may still run while real timers go; -1 outside.
  int loopBudget_[2] = {-1, -1};
  Qt::MouseButtons held_;
  // The platform's clock for input events, in milliseconds; a quick second
  // click makes a double click.
  unsigned long timestamp_ = 1000;
  bool quickNext_ = false;
  bool wasOver_ = false;
  std::string doing_;
  long long formSteps_ = 0, timerTicks_ = 0;
  int drillsFinished_ = 0;
  long long eventsRun_ = 0;
  std::deque<std::string> recent_;
};

}  // namespace windowfuzz
