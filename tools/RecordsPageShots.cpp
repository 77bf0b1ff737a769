// The records page "きろく", offscreen, over a record file: the time from
// opening the page to its plots drawn, the time a change of period takes
// to draw again, each section grabbed to PNG for every period, and the
// report and the certificate written as PDFs.
//   drimo_records_page_shots RECORD FOLDER [--today YYYY-MM-DD] [--name NAME] [--size WxH]
// Without --today the page counts back from the last drill in the record.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "qt/TeacherDialogs.h"
#include "qt/recordspage/RecordsPage.h"
#include "records/Database.h"
#include "records/Progress.h"
#include "records/Reading.h"
#include "tools/ShotDay.h"

namespace {

double since(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Processor time too: on a busy machine it is what the page itself costs,
// whatever else runs.
double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Noon of a day given as YYYY-MM-DD, in Japan's offset; or of the last drill.
records::Moment today(const std::string& file, const char* day) {
  if (const auto noon = tools::noonOf(day)) return *noon;
  std::string cause;
  auto db = records::Database::open(file, records::Database::Access::ReadOnly, cause);
  if (db) {
    records::Statement last = db->prepare("SELECT max(started_ms), started_offset FROM drills", cause);
    if (last && last.step() && last.optionalInteger(0))
      return {last.integer(0), static_cast<std::int32_t>(last.integer(1))};
  }
  return records::now();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: drimo_records_page_shots RECORD FOLDER [--today YYYY-MM-DD] [--name NAME] "
                 "[--size WxH]\n");
    return 2;
  }
  const std::string file = argv[1];
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const char* day = nullptr;
  QString name;
  int width = 1040, height = 680;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--today") == 0) day = argv[i + 1];
    if (std::strcmp(argv[i], "--name") == 0) name = QString::fromLocal8Bit(argv[i + 1]);
    if (std::strcmp(argv[i], "--size") == 0 &&
        std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "--size takes WIDTHxHEIGHT, such as 1366x700\n");
      return 2;
    }
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const records::Moment now = today(file, day);
  qtui::RecordsPage page(file);
  page.clock = [now] { return now; };
  page.setFont(qtui::teacherFont());  // as in the teachers' window
  page.resize(width, height);

  QElapsedTimer timer;
  timer.start();
  double cpu = cpuMilliseconds();
  page.show();
  if (!QTest::qWaitForWindowExposed(&page)) return 1;
  page.grab();
  std::printf("page opened with its plots drawn: %.0f ms (%.0f ms of processor time)\n",
              since(timer), cpuMilliseconds() - cpu);

  // The queries alone, each period, on a connection of their own.
  {
    std::string cause;
    auto db = records::Database::open(file, records::Database::Access::ReadOnly, cause);
    for (const records::ProgressPeriod& period : records::ProgressPeriods) {
      timer.restart();
      cpu = cpuMilliseconds();
      const auto figures = db ? records::readProgress(*db, period, now, cause) : std::nullopt;
      const double progress = since(timer), progressCpu = cpuMilliseconds() - cpu;
      timer.restart();
      const auto secondsOf = [](records::Day day) {
        return std::chrono::sys_seconds(day).time_since_epoch().count();
      };
      if (figures)
        records::listDrills(*db, secondsOf(figures->first),
                            secondsOf(figures->last + std::chrono::days(1)), 1000, cause);
      std::printf("queries of %s: figures %.0f ms (%.0f ms of processor time), drills %.0f ms\n",
                  period.caption, progress, progressCpu, since(timer));
    }
  }

  auto* sections = page.findChild<QListWidget*>("sections");
  // A change of period, each way, drawn again with the plots on show.
  for (int section : {0, 1, 2}) {
    sections->setCurrentRow(section);
    std::vector<double> changes, cpus;
    for (int round = 0; round < 3; ++round)
      for (int period = 0; period < 4; ++period) {
        timer.restart();
        cpu = cpuMilliseconds();
        page.choosePeriod((period + 1) % 4);
        page.grab();
        changes.push_back(since(timer));
        cpus.push_back(cpuMilliseconds() - cpu);
        if (std::getenv("DRIMO_EVERY_CHANGE"))
          std::printf("  to %s: %.0f ms (%.0f ms)\n", page.period().caption, changes.back(),
                      cpus.back());
      }
    std::sort(changes.begin(), changes.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf(
        "change of period, section %d: median %.0f ms (%.0f ms of processor time), slowest %.0f ms "
        "(%.0f ms)\n",
        section, changes[changes.size() / 2], cpus[cpus.size() / 2], changes.back(), cpus.back());
  }

  // The record and the notebook do not change with the period.
  const char* sectionNames[] = {"practice", "trend", "facts", "drills", "record", "notebook"};
  for (int period = 0; period < 4; ++period) {
    page.choosePeriod(period);
    for (int section = 0; section < 6; ++section) {
      if (period > 0 && section >= 4) continue;
      sections->setCurrentRow(section);
      const QString path = folder + QString("/records-%1-%2.png").arg(sectionNames[section]).arg(period);
      if (!page.grab().toImage().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  }

  page.choosePeriod(1);
  if (page.figures()) {
    QPdfWriter pdf(folder + "/records-report.pdf");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    page.findChild<QLineEdit*>("pupilName")->setText(name);
    if (!page.paintReport(pdf)) return 1;
  }
  // The certificate, when the record reaches one.
  page.choosePdfFile = [&folder](const QString&) { return folder + "/records-certificate.pdf"; };
  page.saveCertificate();
  return 0;
}
