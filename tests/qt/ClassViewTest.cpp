// The class on the records page when the school's server is slow or will not
// answer: the page goes on answering while it waits, and then says what went
// wrong in a line of its own; without a server the page is as it always was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <thread>

#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/teacherwindow/TeacherWindow.h"
#include "records/HandMadeRecord.h"

namespace {

using namespace std::chrono_literals;

struct Server {
  const char* name;
  qtui::OpenServer open;
  const char* said;  // in the page's line
};

TEST(ClassViewTest, AServerSlowOrRefusingIsALineOnThePageNeverAWait) {
  const Server servers[] = {
      {"nobody listening", [](std::string& cause) {
         return records::server::Connection::open({{"host", "127.0.0.1"}, {"port", "1"}}, cause);
       },
       "Connection refused"},
      {"a second to refuse", [](std::string& cause) {
         std::this_thread::sleep_for(1s);
         cause = "password authentication failed";
         return records::server::Connection();
       },
       "password authentication failed"},
  };
  QTemporaryDir folder;
  for (const Server& server : servers) {
    SCOPED_TRACE(server.name);
    qtui::RecordsPage page(folder.path().toStdString() + "/records.sqlite3");
    page.clock = handmade::smallRecordToday;
    auto* view = new qtui::ClassView(server.open);
    page.addClassView(view);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    QElapsedTimer timer;
    timer.start();
    page.findChild<QComboBox*>("recordSource")->setCurrentIndex(1);
    EXPECT_LT(timer.elapsed(), 500);
    auto* status = view->findChild<QLabel*>("classStatus");
    EXPECT_TRUE(view->reading());
    EXPECT_TRUE(status->text().contains(QString::fromUtf8("読んでいます")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->reading(); }, 10'000));
    EXPECT_TRUE(status->text().contains(QString::fromUtf8("学校のサーバーから読めませんでした")));
    EXPECT_TRUE(status->text().contains(server.said)) << status->text().toStdString();
    EXPECT_EQ(view->findChild<QTableWidget*>("classPupils")->rowCount(), 0);
  }
}

// The settings files decide: a computer that names no server shows its own
// record only, as it always did; one that names a server offers the class.
TEST(ClassViewTest, TheTeachersWindowOffersTheClassWhenTheSettingsNameAServer) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  qputenv("DRIMO_SYSTEM_CONFIG", (home.path() + "/system-records.conf").toLocal8Bit());
  const std::filesystem::path settings = home.path().toStdString() + "/drimo/records.conf";
  {
    qtui::TeacherWindow window;
    EXPECT_EQ(window.findChild<QComboBox*>("recordSource"), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>("classView"), nullptr);
  }
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "host = 127.0.0.1\nport = 1\nrole = teacher\n";
  qtui::TeacherWindow window;
  auto* source = window.findChild<QComboBox*>("recordSource");
  ASSERT_NE(source, nullptr);
  window.setCurrentWidget(window.records());
  window.show();
  source->setCurrentIndex(1);
  auto* view = static_cast<qtui::ClassView*>(window.findChild<QWidget*>("classView"));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->reading(); }, 10'000));
  const QString said = view->findChild<QLabel*>("classStatus")->text();
  EXPECT_TRUE(said.contains("Connection refused")) << said.toStdString();
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("DRIMO_SYSTEM_CONFIG");
}

}  // namespace
