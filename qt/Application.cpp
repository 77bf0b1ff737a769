#include "qt/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"
#include "qt/QuitOnTerminate.h"
#include "qt/StartupTrace.h"

namespace qtui {
namespace {

// Each program's name (in its messages too), its window's name and its
// desktop entry.
struct ProgramFacts {
  Program program;
  const char* name;
  const char* title;
  const char* desktopEntry;
};
constexpr ProgramFacts Programs[] = {
    {Program::Drill, "drimo", "ドリモ", DRIMO_APP_ID},
    {Program::Review, "drimo", "ドリモ ふくしゅう", DRIMO_APP_ID ".Review"},
    {Program::Worksheets, "drimo-worksheet", "ドリモ プリント", DRIMO_APP_ID ".Worksheet"},
};
// The program running, for messages said before or without Qt.
const ProgramFacts* running = &Programs[0];

const ProgramFacts& factsOf(Program program) {
  for (const ProgramFacts& facts : Programs)
    if (facts.program == program) return facts;
  return Programs[0];
}

// Said instead of Qt's own abort (which blames the installation) when there
// is no desktop to show the window on.
void sayNeedDesktop(const char* why) {
  std::fprintf(stderr, "%s: %s needs a graphical desktop (X11 or Wayland); %s.\n", running->name,
               running->title, why);
}

// Runs a task once the window's first paint has been flushed to the screen
// (the end of the turn of the event loop that painted it).
class AfterFirstFrame : public QObject {
 public:
  explicit AfterFirstFrame(std::function<void()> task) : task_(std::move(task)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && task_) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { std::exchange(task_, nullptr)(); });
    }
    return false;
  }

 private:
  std::function<void()> task_;
};

bool environmentSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

// The program's icon from the icon theme. Finding it reads the theme's whole
// index, about a fifth of the pupil's window's work up to its first frame, so
// Run() sets it once that frame is on screen; the desktop shows it then.
void setIconFromTheme() { QApplication::setWindowIcon(QIcon::fromTheme(DRIMO_APP_ID)); }

// Qt's messages while it connects to the display: held back, so that a
// failure to connect ends in our one line instead of several of Qt's.
struct HeldMessage {
  QtMsgType type;
  // Qt's own static strings, which outlive the hold.
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
struct HeldMessages {
  std::mutex mutex;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};
HeldMessages& heldMessages() {
  static HeldMessages messages;
  return messages;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt is half set up: leave at once, without running its destructors.
    sayNeedDesktop("the display could not be opened");
    std::_Exit(1);
  }
  HeldMessages& messages = heldMessages();
  std::lock_guard lock(messages.mutex);
  messages.held.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

void releaseMessages() {
  HeldMessages& messages = heldMessages();
  std::lock_guard lock(messages.mutex);
  qInstallMessageHandler(messages.previous);
  for (const HeldMessage& m : messages.held)
    qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
  messages.held.clear();
}

QApplication* makeApplication(int& argc, char** argv) {
  // Qt picks its platform from QT_QPA_PLATFORM, else from these two.
  if (!environmentSet("QT_QPA_PLATFORM") && !environmentSet("DISPLAY") &&
      !environmentSet("WAYLAND_DISPLAY")) {
    sayNeedDesktop("neither DISPLAY nor WAYLAND_DISPLAY is set");
    std::exit(1);
  }
  heldMessages().previous = qInstallMessageHandler(holdMessage);
  auto* application = new QApplication(argc, argv);
  releaseMessages();
  return application;
}

}  // namespace

// An empty variable counts as not set, as it does for Qt.
void preferOffscreenWithoutDisplay() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

void keepToolkitNoticesQuiet() {
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if ((type == QtCriticalMsg || type == QtFatalMsg) && previous)
          previous(type, context, text);
      });
}

struct Application::Impl {
  Impl(int& argc, char** argv) : app(makeApplication(argc, argv)) {}
  std::unique_ptr<QApplication> app;
};

Application::Application(int& argc, char** argv, Program program) {
  running = &factsOf(program);
  const startup::Span toolkit(startup::Phase::Toolkit);
  impl_ = std::make_unique<Impl>(argc, argv);
  // The desktop finds the entry, and with it the icon, by this name
  // (Wayland); on X11 the window carries the icon from the theme itself.
  // Without an icon theme the window simply has no icon. The teachers'
  // window runs its own loop, not Run(), and gets its icon at once.
  QApplication::setApplicationName(running->name);
  QApplication::setApplicationVersion(DRIMO_VERSION);
  QGuiApplication::setDesktopFileName(running->desktopEntry);
  if (program == Program::Worksheets) setIconFromTheme();
  installFontSubstitutes();
}

Application::~Application() = default;

const char* programTitle(Program program) { return factsOf(program).title; }

int Application::Run(vcl::TForm& form, std::function<void()> afterFirstFrame) {
  FormWindow window(form);
  AfterFirstFrame firstFrame([task = std::move(afterFirstFrame)] {
    if (running->program != Program::Worksheets) setIconFromTheme();
    if (task) task();
  });
  window.installEventFilter(&firstFrame);
  startup::Span toolkit(startup::Phase::Toolkit);
  window.showCentred();
  toolkit.end();
  // What follows until the first frame is waiting for the window to be
  // exposed and painting it.
  startup::enter(startup::Phase::Paint);
  quitOnTerminate(impl_->app.get());
  return impl_->app->exec();
}

}  // namespace qtui
