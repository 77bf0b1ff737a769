#include "qt/Application.h"

#include <QApplication>
#include <QWidget>

#include "vcl/Forms.h"

namespace qtui {

struct Application::Impl {
  Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

Application::~Application() = default;

int Application::Run(vcl::TForm& form) {
  QWidget window;
  window.setWindowTitle(QString::fromStdString(form.Caption()));
  window.resize(form.ClientWidth(), form.ClientHeight());
  window.show();
  return impl_->app.exec();
}

}  // namespace qtui
