// The Qt tests share one application object; without a display they run on
// the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/FontSubstitutes.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qtui::installFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
