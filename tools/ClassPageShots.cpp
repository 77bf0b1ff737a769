// The records page showing a class from the school's server, offscreen:
// the time from choosing the class to its table and map drawn, for every
// period, then a pupil's own page; the reads alone, each period, on a
// connection of their own; and the class's table, its map and a pupil's
// page grabbed to PNG.
//   drimo_class_page_shots CONNINFO FOLDER [--today YYYY-MM-DD]
// CONNINFO is a libpq connection string (a teacher's, to measure what a
// teacher waits for, row-level security included). Without --today the
// page counts back from the last drill on the server.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "qt/TeacherDialogs.h"
#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "records/server/ClassReading.h"
#include "tools/ShotDay.h"

namespace {

double since(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

records::server::Connection connectTo(const std::string& conninfo, std::string& cause,
                                      const std::atomic<bool>* stop = nullptr) {
  const auto parameters = records::server::Connection::parse(conninfo, cause);
  return parameters ? records::server::Connection::open(*parameters, cause, stop)
                    : records::server::Connection();
}

// Noon of a day given as YYYY-MM-DD in Japan's offset; or the last drill.
records::Moment today(records::server::Connection& server, const char* day) {
  if (const auto noon = tools::noonOf(day)) return *noon;
  std::string cause;
  const records::server::Result last = server.run(
      "SELECT started_ms, started_offset FROM drimo.drills ORDER BY started_ms DESC LIMIT 1", {}, cause);
  if (last.ok() && last.rows() == 1)
    return {last.integer(0, 0), static_cast<std::int32_t>(last.integer(0, 1))};
  return records::now();
}

bool waitForRead(qtui::ClassView& view) {
  return QTest::qWaitFor([&] { return !view.reading(); }, 30'000) && view.lastRead().figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: drimo_class_page_shots CONNINFO FOLDER [--today YYYY-MM-DD]\n");
    return 2;
  }
  const std::string conninfo = argv[1];
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const char* day = argc >= 5 && std::strcmp(argv[3], "--today") == 0 ? argv[4] : nullptr;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (!QFileInfo(folder).isDir()) {
    std::fprintf(stderr, "drimo_class_page_shots: %s is not a folder\n", argv[2]);
    return 1;
  }
  // A picture that cannot be written fails the run, never a silent exit 0.
  const auto save = [&](const QPixmap& picture, const char* name) {
    const QString path = folder + "/" + name + ".png";
    if (picture.toImage().save(path)) return true;
    std::fprintf(stderr, "drimo_class_page_shots: cannot write %s\n",
                 path.toLocal8Bit().constData());
    return false;
  };

  std::string cause;
  records::server::Connection server = connectTo(conninfo, cause);
  if (!server) {
    std::fprintf(stderr, "drimo_class_page_shots: %s", cause.c_str());
    return 1;
  }
  const records::Moment now = today(server, day);

  // The reads alone, each period.
  const auto classes = records::server::readableClasses(server, cause);
  if (!classes || classes->empty()) {
    std::fprintf(stderr, "drimo_class_page_shots: no class to read %s\n", cause.c_str());
    return 1;
  }
  QElapsedTimer timer;
  for (const records::ProgressPeriod& period : records::ProgressPeriods) {
    timer.start();
    const auto figures = records::server::readClass(server, classes->front(), period, now, cause);
    const double classMs = since(timer);
    timer.restart();
    if (figures && !figures->pupils.empty())
      records::server::readPupilProgress(server, figures->pupils.front().pupil, period, now, cause);
    std::printf("reads of %s: class %s (%zu pupils, %zu facts) %.0f ms, one pupil's page %.0f ms\n",
                period.caption, classes->front().c_str(), figures ? figures->pupils.size() : 0,
                figures ? figures->facts.size() : 0, classMs, since(timer));
  }

  // The page, from choosing the class to its table and map drawn.
  qtui::RecordsPage page("/nonexistent/records.sqlite3");
  page.clock = [now] { return now; };
  page.setFont(qtui::teacherFont());  // as in the teachers' window
  auto* view = new qtui::ClassView([conninfo](std::string& why, const std::atomic<bool>* stop) {
    return connectTo(conninfo, why, stop);
  });
  page.addClassView(view);
  page.resize(1040, 680);
  page.show();
  if (!QTest::qWaitForWindowExposed(&page)) return 1;
  for (int round = 0; round < 2; ++round)
    for (int period = 0; period < 4; ++period) {
      page.choosePeriod(period);
      timer.restart();
      page.showSource(1);
      if (!waitForRead(*view)) {
        std::fprintf(stderr, "drimo_class_page_shots: %s\n", view->lastRead().cause.c_str());
        return 1;
      }
      page.grab();
      std::printf("class page of %s opened: %.0f ms\n", page.period().caption, since(timer));
      page.showSource(0);
    }

  page.choosePeriod(0);
  page.showSource(1);
  waitForRead(*view);
  auto* parts = view->findChild<QTabWidget*>("classParts");
  const char* names[] = {"class-pupils", "class-facts"};
  for (int part = 0; part < 2; ++part) {
    parts->setCurrentIndex(part);
    if (!save(page.grab(), names[part])) return 1;
  }
  auto* pupils = view->findChild<QTableWidget*>("classPupils");
  pupils->setCurrentCell(0, 0);
  timer.restart();
  view->openChosenPupil();
  waitForRead(*view);
  page.grab();
  std::printf("a pupil's own page: %.0f ms\n", since(timer));
  return save(page.grab(), "class-pupil-page") ? 0 : 1;
}
