/*
 * Drives the real window of the form with a seeded random stream of keys, mouse presses, window
 * changes, error boxes and timer ticks, and checks the result after every delivery. The form's own
 * handlers (key press, the three start buttons, mouse-ups on the key pictures, both timers) are
 * wrapped so that a model checker steps before and after each. Mouse presses and releases that
 * reach the window become model steps through the event filter. delivered() drains the loop and
 * throws Found for a model failure or a ShownChecks difference. run() catches Found and builds a
 * report naming the seed and the recent events.
 */
#include "window/WindowFuzzer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "qt/ImageCanvas.h"

namespace windowfuzz {
namespace {

// A fault found: unwinds from the event that showed it to the run.
struct Found {
  // The failure text, placed as it stands in the report that run() returns.
  std::string what;
};

// Real timers run rarely: they cost wall-clock time.
constexpr int LoopTicksOneIn = 2000;
// How many recent events a failure report lists.
constexpr std::size_t Remembered = 12;

// Only kind, a and b are set; callers fill release, x and y themselves where a step needs a point.
fuzz::Event stepOf(fuzz::EventKind kind, int a = 0, int b = 0) {
  fuzz::Event e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

// The index is the model's button number; any other button gives -1, and the event filter then
// lets the event through untouched.
int buttonIndex(Qt::MouseButton button) {
  return button == Qt::LeftButton     ? 0
         : button == Qt::RightButton  ? 1
         : button == Qt::MiddleButton ? 2
                                      : -1;
}

// Every button that is neither left nor right is named middle; callers pass only right or middle
// as the other button.
const char* buttonName(Qt::MouseButton button) {
  return button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
}

std::string point(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// Returns the first visible box only; nullptr makes boxEvent open a new box instead of answering
// one.
QMessageBox* openBox(QWidget& window) {
  for (QMessageBox* box : window.findChildren<QMessageBox*>())
    if (box->isVisible()) return box;
  return nullptr;
}

}  // namespace

WindowFuzzer::WindowFuzzer(std::uint32_t seed)
    : seed_(seed),
      rng_(seed),
      clock_(seed * 2654435761u + 1u),
      trace_(qEnvironmentVariableIsSet("WINDOW_FUZZ_TRACE")) {
  form_ = std::make_unique<app::TForm1>();
  // The form's clock steps clock_ on each read, and clock_ starts from the seed, so the times the
  // form sees repeat for a repeated seed.
  form_->Rng.clock = [this] { return clock_ = clock_ * 2654435761u + 12345u; };
  fuzz::ensureDistinctPictures(*form_);
  window_ = std::make_unique<qtui::FormWindow>(*form_);
  window_->setTimersRunning(false);  // ticks come from the stream

  // The canvas draws on the window and into the recorder the model reads.
  auto* canvas = dynamic_cast<qtui::ImageCanvas*>(form_->Canvas.Backend());
  // The tee and the pixel checks both need the image canvas the window paints, so any other
  // backend stops the run at once.
  if (!canvas) throw std::logic_error("the window does not draw on an image canvas");
  tee_ = std::make_unique<CanvasTee>(*canvas, form_->CanvasRecorder());
  // From here on every drawing operation reaches both the window and the recorder through the tee.
  form_->Canvas.SetBackend(tee_.get());
  auto showBox = window_->showError;
  // The window's own showError is kept and called after the message text is added to errors_, so
  // each box still opens as before.
  window_->showError = [this, showBox](const QString& message) {
    errors_.push_back(message.toStdString());
    showBox(message);
  };
  installHooks();
  checker_ = std::make_unique<fuzz::Checker>(*form_);
  shown_ = std::make_unique<ShownChecks>(*form_, *window_, *canvas, *tee_);

  other_ = std::make_unique<QWidget>();
  other_->setWindowTitle(QStringLiteral("another program"));
  other_->setGeometry(40, 40, 400, 300);
  window_->installEventFilter(this);
  // Tracing watches every object so presses and releases sent elsewhere are logged too; the filter
  // ignores them apart from the log.
  if (trace_) qApp->installEventFilter(this);
  window_->showCentred();
  window_->activateWindow();
  // The pixel checks need a window the platform has put on screen, so a window that is never
  // exposed stops the fuzzer before any event.
  if (!QTest::qWaitForWindowExposed(window_.get()))
    throw std::runtime_error("the window was never exposed");
  settle();
}

WindowFuzzer::~WindowFuzzer() {
  window_->removeEventFilter(this);
  other_.reset();
  window_.reset();  // gives the form its own canvas back before the tee goes
}

// --- Hooks: each form-level step goes through the model ----------------------

template <class Run>
void WindowFuzzer::modelStep(const fuzz::Event& step, Run run) {
  // Once a failure is recorded the model is no longer consulted; the handler still runs so the
  // window goes on as it would, and delivered() throws the failure afterwards.
  ++formSteps_;
  if (failure_) {
    run();
    return;
  }
  try {
    // A failure in before() is only recorded: the handler must still run, but after() is then
    // skipped by the check that follows the run.
    checker_->before(step);
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
  try {
    run();
  } catch (const std::exception& e) {
    // A handler's exception keeps the first recorded failure and is rethrown, so it leaves through
    // the Qt call that delivered the event.
    if (!failure_) failure_ = std::string("a drill event failed: ") + e.what();
    throw;
  }
  if (failure_) return;
  try {
    checker_->after(step, 0);
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
}

void WindowFuzzer::installHooks() {
  // Each hook captures the handler already in place by value and wraps it; installing the hooks
  // twice would wrap them twice.
  app::TForm1& f = *form_;
  auto keyPress = f.OnKeyPress;
  f.OnKeyPress = [this, keyPress](vcl::TObject* sender, char& key) {
    // The key goes through unsigned char so a character above 127 reaches the model as 128–255,
    // not as a negative number.
    modelStep(stepOf(fuzz::EventKind::Key, static_cast<unsigned char>(key)),
              [&] { keyPress(sender, key); });
  };
  for (auto [button, number] :
       {std::pair(&f.Button31, 31), std::pair(&f.Button29, 29), std::pair(&f.Button30, 30)}) {
    auto onClick = button->OnClick;
    button->OnClick = [this, onClick, number = number](vcl::TObject* sender) {
      // The radio item is the problem count the model is given; outside 0–3 the failure is
      // recorded but the click still runs unchanged.
      const int item = form_->RadioGroup1.ItemIndex();
      if (item < 0 || item > 3) {
        if (!failure_) failure_ = "a drill started with no problem count chosen";
        onClick(sender);
        return;
      }
      modelStep(stepOf(fuzz::EventKind::Start, number, item), [&] { onClick(sender); });
    };
  }
  // The window lets go of a key on its own when the release cannot reach
  // it (hidden, or the button went up over another window).
  for (vcl::TImage* key : fuzz::keyPictures(f)) {
    auto onUp = key->OnMouseUp;
    key->OnMouseUp = [this, onUp](vcl::TObject* sender, vcl::TMouseButton button,
                                  vcl::TShiftState shift, int x, int y) {
      // A release inside a mouse step from the event filter already belongs to that step, so it
      // runs without a second model step.
      if (inMouseStep_) return onUp(sender, button, shift, x, y);
      fuzz::Event up = stepOf(fuzz::EventKind::MouseUp, 0, 0);
      up.release = fuzz::ReleaseAt::Point;
      // A point of -1,-1 tells the model the release came outside every picture.
      up.x = up.y = -1;
      modelStep(up, [&] { onUp(sender, button, shift, x, y); });
    };
  }
  vcl::TTimer* timers[] = {&f.Timer1, &f.Timer2};
  for (int i = 0; i < 2; ++i) {
    auto onTimer = timers[i]->OnTimer;
    const auto kind = i == 0 ? fuzz::EventKind::Timer1 : fuzz::EventKind::Timer2;
    timers[i]->OnTimer = [this, onTimer, kind, i](vcl::TObject* sender) {
      // A budget of 0 drops the tick before the form's handler sees it; a negative budget, as set
      // after loopTicks, means no limit, so hand-dispatched ticks always pass.
      if (loopBudget_[i] == 0) return;  // the loop has run the ticks it was given
      if (loopBudget_[i] > 0) --loopBudget_[i];
      ++timerTicks_;
      // Each tick is one model step whose count argument is 1.
      modelStep(stepOf(kind, 1), [&] { onTimer(sender); });
    };
  }
}

// Mouse presses and releases that reach the window itself become the form's
// MouseDown and MouseUp; the model steps around each.
bool WindowFuzzer::eventFilter(QObject* watched, QEvent* event) {
  if (trace_ &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress))
    qInfo() << "  event" << event->type() << "to" << watched
            << static_cast<QMouseEvent*>(event)->buttons();
  // The re-sent event (forwarding_ set) and events for other objects pass through; without the
  // forwarding_ test the re-sent event would be counted twice.
  if (watched != window_.get() || forwarding_) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const int button = buttonIndex(mouse->button());
  if (button < 0) return false;
  const QPoint at = mouse->position().toPoint();
  // A double click counts as a press, as the form's MouseDown sees it.
  const bool pressing = type != QEvent::MouseButtonRelease;

  // Capture held while no other button is down means the earlier release never reached the window;
  // the model is given that release first, at -1,-1.
  if (pressing && form_->MouseCapture() && (mouse->buttons() & ~mouse->button()) == Qt::NoButton) {
    // A picture holds the mouse whose release went elsewhere: the window
    // lets it go outside the picture first, as one step of its own.
    fuzz::Event up = stepOf(fuzz::EventKind::MouseUp, 0, 0);
    up.release = fuzz::ReleaseAt::Point;
    up.x = up.y = -1;
    inMouseStep_ = true;
    modelStep(up, [&] {
      window_->dispatch([&] { form_->MouseUp(vcl::TMouseButton::mbLeft, 0, -1, -1); });
    });
    inMouseStep_ = false;
  }
  // Presses aim at TargetPoint with the button index as b; for example a right press at 30,40
  // becomes MouseDown(TargetPoint, 1) at 30,40.
  fuzz::Event step = stepOf(pressing ? fuzz::EventKind::MouseDown : fuzz::EventKind::MouseUp,
                            pressing ? fuzz::TargetPoint : 0, button);
  step.release = fuzz::ReleaseAt::Point;
  step.x = at.x();
  step.y = at.y();
  inMouseStep_ = true;
  // The event is sent on here and true is returned, so Qt does not deliver it a second time
  // outside the model step.
  modelStep(step, [&] {
    forwarding_ = true;
    QCoreApplication::sendEvent(watched, event);
    forwarding_ = false;
  });
  inMouseStep_ = false;
  return true;
}

// --- Delivery ----------------------------------------------------------------

void WindowFuzzer::settle() {
  // Three passes let events posted while earlier ones were handled run as well; the count is
  // fixed, not a wait until idle.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void WindowFuzzer::delivered() {
  settle();
  if (trace_)
    qInfo() << "  after: capture"
            << (form_->MouseCapture() ? form_->MouseCapture()->Name().c_str() : "-") << "buttons"
            << QGuiApplication::mouseButtons();
  // The model's failure is reported before the window is compared, so a model fault is never
  // hidden behind a pixel difference.
  if (failure_) throw Found{*failure_};
  if (std::string fault = shown_->check(); !fault.empty()) throw Found{fault};
  const bool over = core::drillOver(form_->Drill);
  // Only the change from running to over counts, so a finished drill that stays on screen is
  // counted once.
  if (over && !wasOver_) ++drillsFinished_;
  wasOver_ = over;
}

void WindowFuzzer::key(int code, Qt::KeyboardModifiers modifiers, const QString& text,
                       int repeats) {
  // Keys go to whichever window has the keyboard, if any.
  QWindow* target = QGuiApplication::focusWindow();
  // With no window holding the keyboard the key is dropped, press and release alike.
  if (!target) return;
  // An edit box takes typed text as a user's own (the form allows that), but
  // the model reads the problem number box as the drill's: Tab steps past.
  for (int i = 0;
       i < 8 && code != Qt::Key_Tab && code != Qt::Key_Backtab &&
       target == window_->windowHandle() && qobject_cast<QLineEdit*>(window_->focusWidget());
       ++i) {
    qt_handleKeyEvent(target, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t", false, 1);
    qt_handleKeyEvent(target, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t", false, 1);
    delivered();
  }
  qt_handleKeyEvent(target, QEvent::KeyPress, code, modifiers, text, false, 1);
  delivered();
  for (int i = 0; i < repeats; ++i) {
    // Each repeat looks up the focus window again, since a delivered key may move it; when focus
    // is gone no release is sent.
    if (!(target = QGuiApplication::focusWindow())) return;
    qt_handleKeyEvent(target, QEvent::KeyPress, code, modifiers, text, true, 1);
    delivered();
  }
  if (!(target = QGuiApplication::focusWindow())) return;
  qt_handleKeyEvent(target, QEvent::KeyRelease, code, modifiers, text, false, 1);
  delivered();
}

QWindow* WindowFuzzer::mouseWindow() {
  // A hidden or minimised window gets no mouse input: it goes to whatever
  // lies there instead.
  if (window_->isVisible() && !window_->isMinimized()) return window_->windowHandle();
  // other_ is shown so that some window lies under the pointer to take the input.
  if (!other_->isVisible()) {
    other_->show();
    settle();
  }
  return other_->windowHandle();
}

void WindowFuzzer::mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
  if (type == QEvent::MouseButtonPress) {
    // held_ keeps the stream's button state true: a second press of a held button, or a release of
    // a button not held, is dropped without sending anything.
    if (held_ & button) return;  // a button cannot go down twice
    held_ |= button;
  } else if (type == QEvent::MouseButtonRelease) {
    if (!(held_ & button)) return;
    held_ &= ~button;
  }
  QWindow* target = mouseWindow();
  if (trace_)
    qInfo() << "mouse" << type << button << at << "to" << target->title() << "held" << held_
            << "capture" << (form_->MouseCapture() ? form_->MouseCapture()->Name().c_str() : "-");
  // Sometimes quick enough after the last press for a double click.
  timestamp_ += 1 + pick(quickNext_ ? 50 : chance(30) ? 300 : 1200);
  quickNext_ = false;
  // held_ is already updated, so a press carries its own button among the buttons down and a
  // release no longer does; moves name no changing button.
  qt_handleMouseEvent(target, at, target->mapToGlobal(at), held_,
                      type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier,
                      static_cast<int>(timestamp_));
  delivered();
}

void WindowFuzzer::press(Qt::MouseButton button, QPoint at) {
  mouse(QEvent::MouseButtonPress, button, at);
}
void WindowFuzzer::release(Qt::MouseButton button, QPoint at) {
  mouse(QEvent::MouseButtonRelease, button, at);
}
void WindowFuzzer::move(QPoint to) { mouse(QEvent::MouseMove, Qt::NoButton, to); }
void WindowFuzzer::click(QPoint at) {
  press(Qt::LeftButton, at);
  release(Qt::LeftButton, at);
}

// --- Places --------------------------------------------------------------------

QPoint WindowFuzzer::centre(const vcl::TControl& c) const {
  return {c.ClientLeft() + c.Width() / 2, c.ClientTop() + c.Height() / 2};
}

QPoint WindowFuzzer::inside(const vcl::TControl& c) {
  // The std::max keeps a zero-sized control from being passed to pick as 0; such a control gives
  // its own left or top edge.
  return {c.ClientLeft() + pick(std::max(1, c.Width())),
          c.ClientTop() + pick(std::max(1, c.Height()))};
}

QPoint WindowFuzzer::anywhere() {
  // Sometimes the point lies up to 100 pixels beyond each edge, outside the client area, so
  // presses and releases can miss the window.
  if (chance(10))
    return {pick(form_->ClientWidth() + 200) - 100, pick(form_->ClientHeight() + 200) - 100};
  if (chance(50)) return {556 + pick(242), 148 + pick(290)};  // the keypad, keys and gaps
  // The plain case starts at 1, never on the top or left edge of the client area.
  return {1 + pick(form_->ClientWidth() - 1), 1 + pick(form_->ClientHeight() - 1)};
}

// Only the first 11 key pictures are chosen; typeAnswer uses index 10 of the same list for C.
vcl::TImage& WindowFuzzer::randomKey() { return *fuzz::keyPictures(*form_)[pick(11)]; }

// --- The stream ------------------------------------------------------------------

std::string WindowFuzzer::nextEvent() {
  // Real-timer runs come first and seldom; the rest split by weight out of 1000: 200 keys, 300
  // answers, 200 mouse, 30 controls, 20 window changes, 3 error boxes and 247 hand ticks.
  if (pick(LoopTicksOneIn) == 0) return loopTicks();
  const int r = pick(1000);
  if (r < 200) return keyEvent();
  if (r < 500) return typeAnswer();
  if (r < 700) return mouseEvent();
  if (r < 730) return controlClick();
  if (r < 750) return windowEvent();
  if (r < 753) return boxEvent();
  return handTicks();
}

std::string WindowFuzzer::keyEvent() {
  struct Key {
    int code;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::string name;
  };
  Key k;
  const int r = pick(100);
  if (r < 40) {
    const int d = pick(10);
    k = {Qt::Key_0 + d, Qt::NoModifier, QString::number(d), std::to_string(d)};
  } else if (r < 50) {
    const int d = pick(10);
    k = {Qt::Key_0 + d, Qt::KeypadModifier, QString::number(d), "keypad " + std::to_string(d)};
  } else if (r < 58) {
    k = {Qt::Key_C, Qt::NoModifier, "c", "c"};
  } else if (r < 63) {
    k = {Qt::Key_C, Qt::ShiftModifier, "C", "C"};
  } else if (r < 70) {
    k = {Qt::Key_Backspace, Qt::NoModifier, "\b", "Backspace"};
  } else if (r < 76) {
    k = {Qt::Key_Tab, Qt::NoModifier, "\t", "Tab"};
  } else if (r < 79) {
    // Shift+Tab carries no text, as the platform sends it.
    k = {Qt::Key_Backtab, Qt::ShiftModifier, "", "Shift+Tab"};
  } else if (r < 82) {
    k = {Qt::Key_Space, Qt::NoModifier, " ", "Space"};
  } else if (r < 87) {
    k = {Qt::Key_Return, Qt::NoModifier, "\r", "Return"};
  } else if (r < 90) {
    k = {Qt::Key_Escape, Qt::NoModifier, "\x1b", "Escape"};
  } else if (r < 96) {
    const int a = pick(4);
    // Qt's arrow key codes run Left, Up, Right, Down in a row, so a of 0–3 picks one of the four.
    k = {Qt::Key_Left + a, Qt::NoModifier, "", "arrow " + std::to_string(a)};
  } else {
    const int l = pick(26);
    const bool upper = chance(50);
    const char c = static_cast<char>((upper ? 'A' : 'a') + l);
    k = {Qt::Key_A + l, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(QChar(c)),
         std::string(1, c)};
  }
  // A few keys are held long enough to auto-repeat 1 to 4 times before the release.
  const int repeats = chance(10) ? 1 + pick(4) : 0;
  doing_ = "key " + k.name + (repeats ? " repeated " + std::to_string(repeats) : "");
  key(k.code, k.modifiers, k.text, repeats);
  return doing_;
}

// The right answer (or, sometimes, a wrong one), by keyboard or on the keys.
std::string WindowFuzzer::typeAnswer() {
  const core::DrillState& d = form_->Drill;
  // With no problem on show, or the drill over, there is nothing to answer, so a plain key is sent
  // instead.
  if (d.CurrentNo < 1 || d.CurrentNo > core::ProblemsSize || core::drillOver(d)) return keyEvent();
  const core::TProblem p = form_->Tables.Problems[d.CurrentNo - 1];
  std::vector<int> digits;
  // One C for each entry stage above 1 clears what was entered; at EntryStage 3 the list starts
  // 10, 10 and then the quotient.
  for (int stage = d.EntryStage; stage > 1; --stage) digits.push_back(10);  // C
  digits.push_back(chance(90) ? p.Quotient : pick(10));
  // A second entry is made only for a problem whose remainder is above zero.
  if (p.Remainder > 0) digits.push_back(chance(90) ? p.Remainder : pick(10));
  const bool byMouse = chance(30);
  doing_ = std::string("answer ") + (byMouse ? "on the keys" : "by keyboard");
  for (int digit : digits) {
    if (byMouse) {
      // On the keys, the digit picks the key picture by index, with 10 for C, clamped to the 11
      // keys.
      click(inside(*fuzz::keyPictures(*form_)[std::clamp(digit, 0, 10)]));
    } else if (digit == 10) {
      key(Qt::Key_C, Qt::NoModifier, "c", 0);
    } else {
      key(Qt::Key_0 + digit, Qt::NoModifier, QString::number(digit), 0);
    }
  }
  // Mostly the pupil waits for the next problem.
  if (chance(70)) {
    doing_ += " and wait";
    // Six Timer1 ticks, each checked, stand for the pupil's waiting.
    for (int i = 0; i < 6; ++i) {
      window_->dispatch([this] { form_->Timer1.Timer(); });
      delivered();
    }
  }
  return doing_;
}

std::string WindowFuzzer::mouseEvent() {
  const int r = pick(100);
  const Qt::MouseButton other = chance(50) ? Qt::RightButton : Qt::MiddleButton;
  if (r < 30) {
    const QPoint at = inside(randomKey());
    doing_ = "click on a key at " + point(at);
    click(at);
  } else if (r < 40) {
    doing_ = "drag from key to key";
    const QPoint from = inside(randomKey()), to = inside(randomKey());
    press(Qt::LeftButton, from);
    // The drag moves by thirds; from 0,0 to 30,60 the pointer passes 10,20 and 20,40 and ends at
    // 30,60.
    for (int i = 1; i <= 3; ++i) move(from + (to - from) * i / 3);
    release(Qt::LeftButton, to);
  } else if (r < 48) {
    doing_ = std::string(buttonName(other)) + " button on a key";
    const QPoint at = inside(randomKey());
    press(other, at);
    if (chance(50)) click(inside(randomKey()));
    // The other button is released where it went down most times, else anywhere, maybe off the
    // window.
    release(other, chance(70) ? at : anywhere());
  } else if (r < 56) {
    doing_ = "double click on a key";
    const QPoint at = inside(randomKey());
    click(at);
    // Set after the first click so only the second press gets the short gap.
    quickNext_ = true;  // the next press comes quickly
    click(at);
  } else if (r < 62) {
    doing_ = "left button pressed and held";
    // No release follows; left stays in held_, so later left presses are dropped until some
    // release lets it go.
    press(Qt::LeftButton, chance(70) ? inside(randomKey()) : anywhere());
  } else if (r < 70) {
    doing_ = "button released";
    const Qt::MouseButton b = chance(70) ? Qt::LeftButton : other;
    // A release of a button not held is dropped by mouse(), so this often sends nothing.
    release(b, anywhere());
  } else if (r < 78) {
    doing_ = std::string(buttonName(other)) + " press and release anywhere";
    press(other, anywhere());
    release(other, anywhere());
  } else if (r < 88) {
    doing_ = "mouse moves";
    for (int i = pick(3); i >= 0; --i) move(anywhere());
  } else {
    const QPoint at = anywhere();
    doing_ = "click at " + point(at);
    click(at);
  }
  return doing_;
}

std::string WindowFuzzer::controlClick() {
  const int r = pick(100);
  vcl::TButton* const starts[] = {&form_->Button31, &form_->Button29, &form_->Button30};
  vcl::TButton& start = *starts[pick(3)];
  if (r < 40) {
    doing_ = "click on " + start.Name();
    click(inside(start));
  } else if (r < 50) {
    doing_ = "press on " + start.Name() + ", released off it";
    press(Qt::LeftButton, inside(start));
    // The button goes up off the start button after a move away.
    move(anywhere());
    release(Qt::LeftButton, anywhere());
  } else {
    const QList<QRadioButton*> items =
        window_->widgetOf(form_->RadioGroup1)->findChildren<QRadioButton*>();
    // A group with no radio items gives a description and no event.
    if (items.isEmpty()) return "no radio items";
    // Mostly the shortest drill, so that drills reach their results.
    const int i = chance(70) ? 0 : pick(static_cast<int>(items.size()));
    doing_ = "click on radio item " + std::to_string(i);
    // The centre of the radio item is mapped into window coordinates, where the mouse events are
    // sent.
    click(items[i]->mapTo(window_.get(), items[i]->rect().center()));
  }
  return doing_;
}

std::string WindowFuzzer::windowEvent() {
  switch (pick(5)) {
    case 0:
      if (window_->isVisible()) {
        doing_ = "window hidden";
        window_->hide();
      } else {
        doing_ = "window shown";
        window_->show();
      }
      break;
    case 1:
      if (window_->isMinimized()) {
        doing_ = "window restored";
        window_->showNormal();
        window_->activateWindow();
      } else {
        doing_ = "window minimised";
        window_->showMinimized();
      }
      break;
    case 2:
      doing_ = "window covered and exposed";
      // The cover sits 50 pixels inside each edge; the window is checked once while covered and
      // again after it is shown whole.
      other_->setGeometry(window_->geometry().adjusted(50, 50, -50, -50));
      other_->show();
      other_->raise();
      delivered();
      other_->hide();
      window_->raise();
      break;
    case 3:
      doing_ = "focus to another window";
      other_->show();
      // Keys then go to other_, since key() sends to the focus window.
      other_->activateWindow();
      break;
    default:
      doing_ = "focus back to the window";
      if (!window_->isVisible()) window_->show();
      window_->raise();
      window_->activateWindow();
      break;
  }
  delivered();
  return doing_;
}

std::string WindowFuzzer::handTicks() {
  const bool advance = chance(50);
  // One to four ticks mostly, sometimes up to twelve.
  const int ticks = 1 + pick(chance(20) ? 12 : 4);
  doing_ = std::to_string(ticks) + (advance ? " advance" : " clock") + " ticks";
  // advance ticks go to Timer1, clock ticks to Timer2.
  vcl::TTimer& timer = advance ? form_->Timer1 : form_->Timer2;
  for (int i = 0; i < ticks; ++i) {
    window_->dispatch([&] { timer.Timer(); });
    delivered();
  }
  return doing_;
}

std::string WindowFuzzer::loopTicks() {
  // The hooks count these budgets down on each real tick, and a tick at 0 is dropped.
  loopBudget_[0] = 1 + pick(4);
  loopBudget_[1] = 1 + pick(4);
  doing_ = "event loop runs the timers for " + std::to_string(loopBudget_[0]) + " and " +
           std::to_string(loopBudget_[1]) + " ticks";
  window_->setTimersRunning(true);
  // A busy machine may keep the timers from running them all; what ran counts.
  if (!QTest::qWaitFor([this] { return loopBudget_[0] == 0 && loopBudget_[1] == 0; }, 10000))
    doing_ += " (ran short)";
  window_->setTimersRunning(false);
  // A budget of -1 lifts the limit again so hand-dispatched ticks pass.
  loopBudget_[0] = loopBudget_[1] = -1;
  delivered();
  return doing_;
}

std::string WindowFuzzer::boxEvent() {
  QMessageBox* box = openBox(*window_);
  if (!box) {
    doing_ = "an error box opens";
    // The wrapped showError is called, so the message is added to errors_ as well as shown.
    window_->showError(QStringLiteral("印刷できませんでした。"));
    delivered();
    return doing_;
  }
  if (chance(50)) {
    doing_ = "the error box's button clicked";
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      const QPoint at = ok->mapTo(box, ok->rect().center());
      QWindow* handle = box->windowHandle();
      // The large step keeps this press from pairing with an earlier one as a double click.
      timestamp_ += 1000;
      // The press adds left to the buttons held, and the release returns to held_ unchanged.
      qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), held_ | Qt::LeftButton,
                          Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                          static_cast<int>(timestamp_));
      qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), held_, Qt::LeftButton,
                          QEvent::MouseButtonRelease, Qt::NoModifier,
                          static_cast<int>(++timestamp_));
      delivered();
    }
  } else {
    doing_ = "the error box answered by a key";
    // The box is made the focus window first so the Escape goes to it.
    box->activateWindow();
    settle();
    key(Qt::Key_Escape, Qt::NoModifier, "\x1b", 0);
  }
  return doing_;
}

int WindowFuzzer::closeInEventLoop(bool withBox) {
  other_->hide();
  // The window is brought back on screen so that closing it reaches a visible window.
  if (!window_->isVisible() || window_->isMinimized()) window_->showNormal();
  if (withBox && !openBox(*window_)) window_->showError(QStringLiteral("印刷できませんでした。"));
  window_->setTimersRunning(true);
  // The close comes from the real event loop after 20 ms plus a random delay, while the timers
  // run.
  QTimer::singleShot(20 + pick(400), window_.get(), [this] { window_->windowHandle()->close(); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // If the loop never ends, the watchdog ends it after 30 seconds with the code 3.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
  watchdog.start(30000);
  // Returns the code that ends the event loop.
  return QApplication::exec();
}

// --- The run ---------------------------------------------------------------------

std::optional<std::string> WindowFuzzer::run(long long count) {
  for (long long n = 1; n <= count; ++n) {
    // Cleared so a report names only what this event was doing.
    doing_.clear();
    eventsRun_ = n;
    try {
      const std::string what = nextEvent();
      recent_.push_back(std::to_string(n) + ": " + what);
      // Only the last twelve events are kept for the report.
      if (recent_.size() > Remembered) recent_.pop_front();
    } catch (const Found& found) {
      // What the window showed and what it keeps, to look at.
      if (const QByteArray dir = qgetenv("WINDOW_FUZZ_PICTURES"); !dir.isEmpty()) {
        // Three images are saved for comparison: what the platform shows, the tee's kept canvas,
        // and a fresh repaint of the window.
        shownImage(*window_).save(QString::fromUtf8(dir) + "/shown.png");
        tee_->shownCanvas(window_->size()).save(QString::fromUtf8(dir) + "/canvas.png");
        window_->grab().save(QString::fromUtf8(dir) + "/repainted.png");
      }
      // For example: "seed 7, event 42 (click at 3,4): …" followed by the kept events, one per
      // line.
      std::string report = "seed " + std::to_string(seed_) + ", event " + std::to_string(n) + " (" +
                           doing_ + "): " + found.what + "\n  events before it:";
      for (const std::string& e : recent_) report += "\n    " + e;
      return report;
    }
  }
  try {
    // The model's end-of-run check is asked for only when no failure was recorded.
    if (!failure_) checker_->finish();
  } catch (const std::exception& e) {
    return "seed " + std::to_string(seed_) + ", at the end: " + e.what();
  }
  return std::nullopt;
}

}  // namespace windowfuzz
