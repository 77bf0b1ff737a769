#include "qt/Application.h"

#include <QApplication>

#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"

namespace qtui {

struct Application::Impl {
  Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  installFontSubstitutes();
}

Application::~Application() = default;

int Application::Run(vcl::TForm& form) {
  FormWindow window(form);
  window.showCentred();
  return impl_->app.exec();
}

}  // namespace qtui
