// SIGTERM, as a session's end sends it, ends the event loop instead of the
// process, so the program's own end (the drill recorded as left) runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "qt/QuitOnTerminate.h"

namespace {

TEST(QuitOnTerminateTest, SigtermEndsTheLoopAndTheProgramGoesOn) {
  qtui::quitOnTerminate(QCoreApplication::instance());
  QTimer::singleShot(50, [] { ::kill(::getpid(), SIGTERM); });
  QTimer failsafe;
  bool timedOut = false;
  QObject::connect(&failsafe, &QTimer::timeout, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  failsafe.start(5000);
  QElapsedTimer timer;
  timer.start();
  QCoreApplication::exec();
  EXPECT_FALSE(timedOut);
  EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
