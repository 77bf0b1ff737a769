#include "qt/Application.h"

#include <QApplication>

#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"
#include "qt/StartupTrace.h"

namespace qtui {

void preferOffscreenWithoutDisplay() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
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
  Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) {
  const startup::Span toolkit(startup::Phase::Toolkit);
  impl_ = std::make_unique<Impl>(argc, argv);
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
  return impl_->app.exec();
}

}  // namespace qtui
