// The records page "きろく" driven through its own controls on the offscreen
// platform, over no record, over the small hand-made record and after
// everything is forgotten: the period list, the map's cells and what a
// focused cell tells, a drill opened, the recording switch, deleting
// everything, and the report saved as a one-page PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/teacherwindow/TeacherWindow.h"
#include "records/HandMadeRecord.h"
#include "records/RecordFile.h"

namespace {

using qtui::RecordsPage;

template <typename Widget>
Widget* child(QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

class RecordsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // The page's own place for the record and its off switch.
    qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());
    file_ = folder_.path().toStdString() + "/drimo/records.sqlite3";
  }
  void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

  void writeSmallRecord() {
    ASSERT_EQ(::mkdir((folder_.path().toStdString() + "/drimo").c_str(), 0700), 0);
    auto opened = records::openRecordFile(file_, 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    std::string cause;
    ASSERT_TRUE(handmade::writeSmallRecord(*opened.db, cause)) << cause;
  }

  std::unique_ptr<RecordsPage> shownPage() {
    auto page = std::make_unique<RecordsPage>();
    page->clock = handmade::smallRecordToday;
    page->resize(1040, 680);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
  }

  QTemporaryDir folder_;
  std::string file_;
};

TEST_F(RecordsPageTest, WithoutARecordItSaysSoAndMakesNoFile) {
  auto page = shownPage();
  EXPECT_TRUE(child<QLabel>(*page, "recordStatus")->text().contains(QString::fromUtf8("まだ記録がありません")));
  EXPECT_FALSE(child<QPushButton>(*page, "saveReport")->isEnabled());
  EXPECT_EQ(child<QTableWidget>(*page, "practiceTable")->rowCount(), 28);
  child<QListWidget>(*page, "sections")->setCurrentRow(4);
  EXPECT_EQ(child<QLabel>(*page, "recordSize")->text(), QString::fromUtf8("まだ記録がありません"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file_)));
}

TEST_F(RecordsPageTest, PeriodListRedrawsEverySection) {
  writeSmallRecord();
  auto page = shownPage();
  auto* totals = child<QLabel>(*page, "practiceTotals");
  EXPECT_TRUE(totals->text().contains(QString::fromUtf8("ドリル 3回"))) << totals->text().toStdString();
  auto* periods = child<QComboBox>(*page, "period");
  periods->setFocus();
  QTest::keyClick(periods, Qt::Key_Down);  // three months: the evening before counts too
  EXPECT_EQ(page->period().days, 91);
  EXPECT_TRUE(totals->text().contains(QString::fromUtf8("ドリル 4回")));
  auto* sections = child<QListWidget>(*page, "sections");
  sections->setCurrentRow(3);
  EXPECT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 4);
  sections->setCurrentRow(2);
  // 6 ÷ 2 in the even map: divisor 2 is the second column, quotient 3 the third row.
  auto* even = child<QTableWidget>(*page, "evenMap");
  EXPECT_EQ(even->item(2, 1)->text(), "1");
  EXPECT_EQ(even->item(2, 1)->background().color(), qtui::missColour(1, 2));
  EXPECT_EQ(even->item(0, 0)->text(), "");  // never asked
}

TEST_F(RecordsPageTest, AFocusedCellTellsItsFactsAndTheirMonths) {
  writeSmallRecord();
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(2);
  auto* remainders = child<QTableWidget>(*page, "remainderMap");
  remainders->setFocus();
  remainders->setCurrentCell(3, 0);  // ÷2, quotient 3: 7 ÷ 2 = 3 あまり 1
  const QString told = child<QLabel>(*page, "mapDetail")->text();
  EXPECT_TRUE(told.contains(QString::fromUtf8("7〜7 ÷ 2")) || told.contains(QString::fromUtf8("7 ÷ 2")))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8("1回のうち 1回まちがい"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8("2026/02: 1回中1回"))) << told.toStdString();
  // The cell's own name says the same for a screen reader.
  EXPECT_TRUE(remainders->item(3, 0)->data(Qt::AccessibleTextRole).toString().contains(
      QString::fromUtf8("まちがい")));
  auto* missed = child<QTableWidget>(*page, "mostMissed");
  ASSERT_EQ(missed->rowCount(), 3);
  EXPECT_EQ(missed->item(0, 0)->text(), QString::fromUtf8("7 ÷ 2 ＝ 3 あまり 1"));
  EXPECT_EQ(missed->item(0, 3)->text(), "2026/02/28");
}

TEST_F(RecordsPageTest, AnOpenedDrillShowsEveryProblemWithItsWrongDigits) {
  writeSmallRecord();
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(3);
  auto* drills = child<QTableWidget>(*page, "drillsTable");
  ASSERT_EQ(drills->rowCount(), 3);
  EXPECT_EQ(drills->item(1, 6)->text(), QString::fromUtf8("途中まで"));  // newest first
  drills->setCurrentCell(1, 0);
  QTest::mouseClick(child<QPushButton>(*page, "openDrill"), Qt::LeftButton);
  auto* dialog = page->findChild<QDialog*>("drillProblems");
  ASSERT_NE(dialog, nullptr);
  auto* problems = child<QTableWidget>(*dialog, "problemsTable");
  ASSERT_EQ(problems->rowCount(), 2);
  EXPECT_EQ(problems->item(0, 2)->text(), QString::fromUtf8("×"));
  EXPECT_EQ(problems->item(0, 3)->text(),
            QString::fromUtf8("答えに0（1.0秒）、答えに0（1.0秒）"));
  EXPECT_EQ(problems->item(1, 4)->text(), "5.0");
}

TEST_F(RecordsPageTest, TheSwitchAndDeletingEverything) {
  writeSmallRecord();
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(3);
  ASSERT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 3);
  child<QListWidget>(*page, "sections")->setCurrentRow(4);
  auto* recording = child<QCheckBox>(*page, "recording");
  EXPECT_TRUE(recording->isChecked());
  QTest::mouseClick(recording, Qt::LeftButton, {}, QPoint(8, recording->height() / 2));
  EXPECT_TRUE(QFile::exists(folder_.path() + "/drimo/recording-off"));
  QTest::mouseClick(recording, Qt::LeftButton, {}, QPoint(8, recording->height() / 2));
  EXPECT_FALSE(QFile::exists(folder_.path() + "/drimo/recording-off"));

  int asked = 0;
  page->confirmForget = [&] { return ++asked == 2; };  // no at first, then yes
  auto* forget = child<QPushButton>(*page, "forget");
  QTest::mouseClick(forget, Qt::LeftButton);
  ASSERT_TRUE(page->figures());
  EXPECT_EQ(page->figures()->drills, 3);
  QTest::mouseClick(forget, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(page->figures()->drills, 0);
  child<QListWidget>(*page, "sections")->setCurrentRow(3);
  EXPECT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 0);
}

TEST_F(RecordsPageTest, TheReportIsOnePageOfPdfWithTheName) {
  writeSmallRecord();
  auto page = shownPage();
  child<QLineEdit>(*page, "pupilName")->setText(QString::fromUtf8("やまだ はなこ"));
  const QString pdf = folder_.path() + "/report.pdf";
  page->choosePdfFile = [&](const QString&) { return pdf; };
  QTest::mouseClick(child<QPushButton>(*page, "saveReport"), Qt::LeftButton);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type /Page\\b")), 1);
}

TEST(TeacherWindowTest, TheRecordsPageOpensTheRecordOnlyWhenShown) {
  QTemporaryDir folder;
  qtui::TeacherWindow window(folder.path().toStdString() + "/records.sqlite3");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.tabText(1), QString::fromUtf8("きろく"));
  EXPECT_FALSE(window.records()->findChild<QLabel*>("recordStatus")->text().size());
  window.setCurrentIndex(1);
  EXPECT_TRUE(window.records()->findChild<QLabel*>("recordStatus")->text().contains(
      QString::fromUtf8("まだ記録がありません")));
}

}  // namespace
