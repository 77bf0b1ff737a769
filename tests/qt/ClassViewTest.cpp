// The class on the records page when the school's server is slow or will not
// answer: the page goes on answering while it waits, and then says what went
// wrong in a line of its own; without a server the page is as it always was.
// Against a real server (DRIMO_TEST_PG, skipped without it): the page drawn
// quickly over the most a pupil can send, names shown as plain text.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/teacherwindow/TeacherWindow.h"
#include "records/HandMadeRecord.h"
#include "records/server/ServerSchema.h"

namespace {

using namespace std::chrono_literals;

struct Server {
  const char* name;
  qtui::OpenServer open;
  const char* said;  // in the page's line
};

TEST(ClassViewTest, AServerSlowOrRefusingIsALineOnThePageNeverAWait) {
  const Server servers[] = {
      {"nobody listening",
       [](std::string& cause, const std::atomic<bool>*) {
         return records::server::Connection::open({{"host", "127.0.0.1"}, {"port", "1"}}, cause);
       },
       "Connection refused"},
      {"a second to refuse",
       [](std::string& cause, const std::atomic<bool>*) {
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

// A server that takes the connection and never answers: the page closed
// meanwhile ends its read at once, so the window's process never lingers.
TEST(ClassViewTest, AViewClosedDuringAHangingReadStopsItsRead) {
  const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 4), 0);
  ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  {
    QTemporaryDir folder;
    qtui::RecordsPage page(folder.path().toStdString() + "/records.sqlite3");
    page.clock = handmade::smallRecordToday;
    page.addClassView(new qtui::ClassView([&](std::string& cause, const std::atomic<bool>* stop) {
      return records::server::Connection::open({{"host", "127.0.0.1"}, {"port", port}}, cause,
                                               stop);
    }));
    page.show();
    page.findChild<QComboBox*>("recordSource")->setCurrentIndex(1);
    QTest::qWait(300);
    EXPECT_TRUE(page.findChild<qtui::ClassView*>("classView")->reading());
  }
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
  EXPECT_LT(timer.elapsed(), 1000);
  ::close(listening);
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
  // The window offers login cards, once there is a class to print them for.
  auto* cards = view->findChild<QPushButton*>("printCards");
  ASSERT_NE(cards, nullptr);
  EXPECT_FALSE(cards->isHidden());
  EXPECT_FALSE(cards->isEnabled());
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("DRIMO_SYSTEM_CONFIG");
}

// What a pupil can send by hand within the server's checks: drills as long
// and as old as allowed, a fact missed over a thousand times, a name of
// markup and a shortcut's &.
TEST(ClassViewTest, TheMostAPupilMaySendIsDrawnQuicklyAndNamesAsPlainText) {
  const char* given = std::getenv("DRIMO_TEST_PG");
  if (!given || !*given) GTEST_SKIP() << "no PostgreSQL server: set DRIMO_TEST_PG";
  using records::server::Connection;
  std::string cause;
  auto admin = Connection::parse(given, cause);
  ASSERT_TRUE(admin) << cause;
  const std::string database = "drimo_test_cv_" + std::to_string(::getpid());
  const std::string markup = "<b>太郎</b><img src=x>", ampersand = "a&b";
  const auto run = [&](Connection& c, const std::string& sql) {
    EXPECT_TRUE(c.runScript(sql, cause)) << sql << ": " << cause;
  };
  {
    Connection server = Connection::open(*admin, cause);
    ASSERT_TRUE(server) << cause;
    run(server, "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    run(server, "CREATE DATABASE " + database);
  }
  (*admin)["dbname"] = database;
  Connection db = Connection::open(*admin, cause);
  ASSERT_TRUE(db) << cause;
  run(db, records::server::serverSchemaSql());
  for (const std::string& name : {markup, ampersand})
    ASSERT_TRUE(db.run("SELECT drimo.add_pupil($1, '3-2')", {name}, cause).ok()) << cause;
  const std::string yesterday = "((extract(epoch FROM now()) - 86400) * 1000)::bigint";
  for (const std::string& name : {markup, ampersand}) {
    auto as = *admin;
    as["user"] = name;
    Connection pupil = Connection::open(as, cause);
    ASSERT_TRUE(pupil) << cause;
    run(pupil,
        // The first drill allowed, as long as a drill may be.
        "INSERT INTO drimo.drills VALUES (DEFAULT, 1, 'hard', 100, 946684800000, -1080, "
        "946684800000 + 31622400000, 1080, true, 100, 1000000, 100, 31622400);"
        // Twelve drills of 100 problems yesterday, every one of them 56 ÷ 7 missed.
        "INSERT INTO drimo.drills SELECT current_user, g, 'even', 100, " +
            yesterday + ", 540, " + yesterday +
            " + 600000, 540, true, 0, 100, 0, 600 FROM generate_series(2, 13) g;"
            "INSERT INTO drimo.problems SELECT current_user, d, p, 56, 7, 8, 0, " +
            yesterday +
            " + p * 1000, false, 31622400000 FROM generate_series(2, 13) d, generate_series(1, "
            "100) p;");
  }

  qtui::RecordsPage page("/nonexistent/records.sqlite3");
  page.clock = [] { return records::now(); };
  auto* view = new qtui::ClassView([&](std::string& why, const std::atomic<bool>* stop) {
    return Connection::open(*admin, why, stop);
  });
  std::vector<std::pair<std::string, std::size_t>> cardsAsked;
  view->printCards = [&](const std::string& className, std::size_t count) {
    cardsAsked.emplace_back(className, count);
    return QString::fromUtf8("印刷しました");
  };
  page.addClassView(view);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  for (int period = 0; period < 4; ++period) {
    SCOPED_TRACE(period);
    page.choosePeriod(period);
    QElapsedTimer timer;
    timer.start();
    page.showSource(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->reading(); }, 10'000));
    page.grab();
    EXPECT_LT(timer.elapsed(), 500);
    ASSERT_TRUE(view->lastRead().figures) << view->lastRead().cause;
    page.showSource(0);
  }
  page.showSource(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->reading(); }, 10'000));

  auto* pupils = view->findChild<QTableWidget*>("classPupils");
  ASSERT_EQ(pupils->rowCount(), 2);
  std::set<std::string> names;
  for (int row = 0; row < 2; ++row) names.insert(pupils->item(row, 0)->text().toStdString());
  EXPECT_EQ(names, (std::set<std::string>{markup, ampersand}));
  // The class's login cards, for its two pupils; the status line says what came of them.
  auto* cards = view->findChild<QPushButton*>("printCards");
  ASSERT_TRUE(cards && cards->isEnabled());
  QTest::mouseClick(cards, Qt::LeftButton);
  EXPECT_EQ(cardsAsked, (std::vector<std::pair<std::string, std::size_t>>{{"3-2", 2}}));
  EXPECT_EQ(view->findChild<QLabel*>("classStatus")->text(), QString::fromUtf8("印刷しました"));
  // The map's cell shows a count over a thousand whole ("2,4xx"); the
  // class's facts missed most say when they were last missed.
  const QRegularExpression wholeThousands(QString::fromUtf8("^2,4\\d\\d$"));
  bool thousands = false;
  for (auto* table : view->findChild<QWidget*>("classFacts")->findChildren<QTableWidget*>())
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c)
        thousands = thousands || (table->item(r, c) &&
                                  wholeThousands.match(table->item(r, c)->text()).hasMatch());
  EXPECT_TRUE(thousands);
  auto* mostMissed =
      view->findChild<QWidget*>("classFacts")->findChild<QTableWidget*>("mostMissed");
  ASSERT_GE(mostMissed->rowCount(), 1);
  EXPECT_FALSE(mostMissed->item(0, 3)->text().isEmpty());

  for (int row = 0; row < 2; ++row) {
    pupils->setCurrentCell(row, 0);
    view->openChosenPupil();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->reading(); }, 10'000));
    const std::string name = view->lastRead().pupil;
    auto* caption = view->findChild<QLabel*>("pupilCaption");
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    EXPECT_TRUE(caption->text().startsWith(QString::fromStdString(name + "さん")));
    auto* parts = view->findChild<QTabWidget*>("classParts");
    QString tab = parts->tabText(2);
    EXPECT_EQ(tab.replace("&&", "&"), QString::fromStdString(name + "さんのページ"));
  }

  db.close();
  admin->erase("dbname");
  Connection server = Connection::open(*admin, cause);
  run(server, "DROP DATABASE " + database + " WITH (FORCE)");
  for (const std::string& name : {markup, ampersand})
    server.run("DROP ROLE " + std::string("\"") + name + "\"", {}, cause);
}

}  // namespace
