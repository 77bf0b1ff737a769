#include "qt/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"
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
    {Program::Worksheets, "drimo-worksheet", "ドリモ プリント", DRIMO_APP_ID ".Worksheet"},
};
// The program running, for messages said before or without Qt.
const ProgramFacts* running = &Programs[0];

// Said instead of Qt's own abort (which blames the installation) when there
// is no desktop to show the window on.
void sayNeedDesktop(const char* why) {
  std::fprintf(stderr, "%s: %s needs a graphical desktop (X11 or Wayland); %s.\n", running->name,
               running->title, why);
}

bool environmentSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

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
  for (const ProgramFacts& facts : Programs)
    if (facts.program == program) running = &facts;
  const startup::Span toolkit(startup::Phase::Toolkit);
  impl_ = std::make_unique<Impl>(argc, argv);
  // The desktop finds the entry, and with it the icon, by this name
  // (Wayland); on X11 the window carries the icon from the theme itself.
  // Without an icon theme the window simply has no icon.
  QApplication::setApplicationName(running->name);
  QApplication::setApplicationVersion(DRIMO_VERSION);
  QGuiApplication::setDesktopFileName(running->desktopEntry);
  QApplication::setWindowIcon(QIcon::fromTheme(DRIMO_APP_ID));
  installFontSubstitutes();
}

Application::~Application() = default;

int Application::Run(vcl::TForm& form) {
  FormWindow window(form);
  startup::Span toolkit(startup::Phase::Toolkit);
  window.showCentred();
  toolkit.end();
  // What follows until the first frame is waiting for the window to be
  // exposed and painting it.
  startup::enter(startup::Phase::Paint);
  return impl_->app->exec();
}

}  // namespace qtui
