// Grabs the main window as it looks at start-up into a PNG file, without a
// display (offscreen platform unless one is chosen): drimo_screenshot [out.png]
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "app/Form1.h"
#include "qt/FontSubstitutes.h"
#include "qt/FormWindow.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "screenshot.png";

  app::TForm1 form;
  qtui::FormWindow window(form);
  window.setTimersRunning(false);
  window.show();
  QApplication::processEvents();

  if (!window.grab().toImage().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}
