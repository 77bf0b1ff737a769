// The records page "きろく" driven through its own controls on the offscreen
// platform, over no record, over the small hand-made record and after
// everything is forgotten: the period list, the map's cells and what a
// focused cell tells, a drill opened, the recording switch, deleting
// everything, and the report saved as a one-page PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "qt/TeacherDialogs.h"
#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/teacherwindow/TeacherWindow.h"
#include "records/HandMadeRecord.h"
#include "records/MissShare.h"
#include "records/RecordFile.h"
#include "records/RecordWriter.h"

namespace {

using qtui::RecordsPage;

// Looks up a descendant by object name; if none is found, the miss is recorded as a non-fatal
// failure naming it, and null is still returned to the caller.
template <typename Widget>
Widget* child(QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Each test gets its own temporary folder, and the page is pointed at it, so no test sees
// another's record or recording switch.
class RecordsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the temporary folder could not be made, the test stops here, before anything is written
    // anywhere else.
    ASSERT_TRUE(folder_.isValid());
    // The page's own place for the record and its off switch.
    qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());
    // The same path the page derives from XDG_DATA_HOME, so the tests can seed or check the page's
    // own record file.
    file_ = folder_.path().toStdString() + "/drimo/records.sqlite3";
  }
  // Unset again so later tests, including those outside this fixture, do not inherit a folder that
  // is deleted with the fixture.
  void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

  void writeSmallRecord() {
    // The test asserts that mkdir succeeds. The folder must not exist yet, so this can run at most
    // once per test and must come before addDrills.
    ASSERT_EQ(::mkdir((folder_.path().toStdString() + "/drimo").c_str(), 0700), 0);
    auto opened = records::openRecordFile(file_, 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    // Carries the reason for a failed write into the assertion message.
    std::string cause;
    ASSERT_TRUE(handmade::writeSmallRecord(*opened.db, cause)) << cause;
  }

  // More drills into the record (which must exist).
  void addDrills(const std::vector<records::Event>& events) {
    auto opened = records::openRecordFile(file_, 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    std::string cause;
    records::RecordWriter writer(*opened.db);
    ASSERT_TRUE(writer.write(events, cause)) << cause;
  }

  // Pins the page's clock to the small record's today, so periods and "after today" are judged
  // against that fixed day and not the real date. The wait for exposure lets layouts run before
  // any widget is read.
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

// With no record present, the page still builds its empty tables, such as the 28 practice rows.
// Opening the page must not create the record file.
TEST_F(RecordsPageTest, WithoutARecordItSaysSoAndMakesNoFile) {
  auto page = shownPage();
  EXPECT_TRUE(child<QLabel>(*page, "recordStatus")->text().contains(QString::fromUtf8("まだ記録がありません")));
  EXPECT_FALSE(child<QPushButton>(*page, "saveReport")->isEnabled());
  EXPECT_EQ(child<QTableWidget>(*page, "practiceTable")->rowCount(), 28);
  child<QListWidget>(*page, "sections")->setCurrentRow(4);
  EXPECT_EQ(child<QLabel>(*page, "recordSize")->text(), QString::fromUtf8("まだ記録がありません"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file_)));
}

// The default period holds three drills. Moving one entry down picks 91 days, which also takes in
// one more drill, so the total becomes four.
TEST_F(RecordsPageTest, PeriodListRedrawsEverySection) {
  writeSmallRecord();
  auto page = shownPage();
  auto* totals = child<QLabel>(*page, "practiceTotals");
  EXPECT_TRUE(totals->text().contains(QString::fromUtf8("ドリル 3回"))) << totals->text().toStdString();
  auto* periods = child<QComboBox>(*page, "period");
  periods->setFocus();
  // A key press on the focused combo box goes through the page's own change handling, not a direct
  // call.
  QTest::keyClick(periods, Qt::Key_Down);  // three months: the evening before counts too
  EXPECT_EQ(page->period().days, 91);
  EXPECT_TRUE(totals->text().contains(QString::fromUtf8("ドリル 4回")));
  auto* sections = child<QListWidget>(*page, "sections");
  sections->setCurrentRow(3);
  // The drills section follows the new period too: four rows.
  EXPECT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 4);
  sections->setCurrentRow(2);
  // 6 ÷ 2 in the even map: divisor 2 is the second column, quotient 3 the third row.
  auto* even = child<QTableWidget>(*page, "evenMap");
  EXPECT_EQ(even->item(2, 1)->text(), "1");
  EXPECT_EQ(even->item(2, 1)->background().color(), qtui::missColour(1, 2));
  // A fact never asked leaves its cell blank rather than showing a zero.
  EXPECT_EQ(even->item(0, 0)->text(), "");  // never asked
}

// Moving the current cell is enough to refill the detail label; no click is needed.
TEST_F(RecordsPageTest, AFocusedCellTellsItsFactsAndTheirMonths) {
  writeSmallRecord();
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(2);
  auto* remainders = child<QTableWidget>(*page, "remainderMap");
  remainders->setFocus();
  remainders->setCurrentCell(3, 0);  // ÷2, quotient 3: 7 ÷ 2 = 3 あまり 1
  const QString told = child<QLabel>(*page, "mapDetail")->text();
  // Either form is accepted, the range or the single dividend, as long as 7 ÷ 2 is named.
  EXPECT_TRUE(told.contains(QString::fromUtf8("7〜7 ÷ 2")) || told.contains(QString::fromUtf8("7 ÷ 2")))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8("1回のうち 1回まちがい"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8("2026/02: 1回中1回"))) << told.toStdString();
  // The cell's own name says the same for a screen reader.
  EXPECT_TRUE(remainders->item(3, 0)->data(Qt::AccessibleTextRole).toString().contains(
      QString::fromUtf8("まちがい")));
  // The most-missed list has three rows. The first is 7 ÷ 2 with its answer written out, and
  // column 3 holds the date it was last missed.
  auto* missed = child<QTableWidget>(*page, "mostMissed");
  ASSERT_EQ(missed->rowCount(), 3);
  EXPECT_EQ(missed->item(0, 0)->text(), QString::fromUtf8("7 ÷ 2 ＝ 3 あまり 1"));
  EXPECT_EQ(missed->item(0, 3)->text(), "2026/02/28");
}

// Row 1 is the unfinished drill because the table lists newest first. Selecting it and pressing
// the button opens a dialog that is a child of the page.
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
  // The opened drill had two problems. The first was wrong with two wrong digits, each logged with
  // its time, and the second took 5.0 seconds.
  ASSERT_EQ(problems->rowCount(), 2);
  EXPECT_EQ(problems->item(0, 2)->text(), QString::fromUtf8("×"));
  EXPECT_EQ(problems->item(0, 3)->text(),
            QString::fromUtf8("答えに0（1.0秒）、答えに0（1.0秒）"));
  EXPECT_EQ(problems->item(1, 4)->text(), "5.0");
}

// Turning recording off leaves a marker file beside the record, and turning it back on removes it.
TEST_F(RecordsPageTest, TheSwitchAndDeletingEverything) {
  writeSmallRecord();
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(3);
  ASSERT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 3);
  child<QListWidget>(*page, "sections")->setCurrentRow(4);
  auto* recording = child<QCheckBox>(*page, "recording");
  EXPECT_TRUE(recording->isChecked());
  // The click lands near the checkbox's left edge, at half its height.
  QTest::mouseClick(recording, Qt::LeftButton, {}, QPoint(8, recording->height() / 2));
  EXPECT_TRUE(QFile::exists(folder_.path() + "/drimo/recording-off"));
  QTest::mouseClick(recording, Qt::LeftButton, {}, QPoint(8, recording->height() / 2));
  EXPECT_FALSE(QFile::exists(folder_.path() + "/drimo/recording-off"));

  int asked = 0;
  // The confirmation answers false on its first call and true on its second. So the first click
  // keeps all three drills, and only the second empties the record.
  page->confirmForget = [&] { return ++asked == 2; };  // no at first, then yes
  auto* forget = child<QPushButton>(*page, "forget");
  QTest::mouseClick(forget, Qt::LeftButton);
  ASSERT_TRUE(page->figures());
  EXPECT_EQ(page->figures()->drills, 3);
  QTest::mouseClick(forget, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(page->figures()->drills, 0);
  child<QListWidget>(*page, "sections")->setCurrentRow(3);
  // After forgetting, the drills table is empty too, not only the figures.
  EXPECT_EQ(child<QTableWidget>(*page, "drillsTable")->rowCount(), 0);
}

// Replacing choosePdfFile bypasses the file dialog. The regex counts "/Type /Page" only as a whole
// word, so the "/Type /Pages" tree node is not counted and exactly one page object is expected.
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

// The legend's words hold at their limits: a fact missed exactly 10 % of the
// time is coloured "10%まで", exactly 25 % "25%まで".
TEST_F(RecordsPageTest, ACellOnALimitHasTheColourThatNamesIt) {
  writeSmallRecord();
  std::vector<records::Event> events;
  using handmade::date;
  using handmade::msAt;
  // 4 ÷ 2 ten times, one missed; 6 ÷ 3 four times, one missed.
  std::vector<handmade::Problem> problems(10, {4, 2, 0});
  // 4 ÷ 2 is missed once in ten, exactly 10 %. 6 ÷ 3 is missed once in four, exactly 25 %.
  problems[0].wrong = 1;
  for (int i = 0; i < 4; ++i) problems.push_back({6, 3, i == 0 ? 1 : 0});
  handmade::drill(events, 20, "even", msAt(date(2026, 3, 2), 18, 0), handmade::Japan, problems,
                  records::Results{12, 2, 86, 800}, msAt(date(2026, 3, 2), 18, 20));
  addDrills(events);
  auto page = shownPage();
  child<QListWidget>(*page, "sections")->setCurrentRow(2);
  auto* even = child<QTableWidget>(*page, "evenMap");
  // Finds the colour of the band whose caption matches. An unknown caption gives an invalid
  // QColor, which makes the comparison fail.
  const auto colourOf = [](const char* caption) {
    for (const auto& band : records::MissBandCaptions)
      if (std::string(band.caption) == caption) return qtui::missColour(band.band);
    return QColor();
  };
  // Row index 1 is quotient 2 and column index 1 is divisor 2, so 4 ÷ 2 is cell (1, 1) and 6 ÷ 3
  // is cell (1, 2).
  EXPECT_EQ(even->item(1, 1)->background().color(), colourOf("10%まで"));       // 4 ÷ 2
  EXPECT_EQ(even->item(1, 2)->background().color(), colourOf("25%まで"));       // 6 ÷ 3
  EXPECT_EQ(even->item(2, 1)->background().color(), colourOf("まちがいなし"));  // 6 ÷ 2 once, right
}

// Answers dated after today (a clock that was wrong) count in no view; the
// record's section says they are there.
TEST_F(RecordsPageTest, DrillsDatedAfterTodayAreToldApartAndCountedNowhere) {
  writeSmallRecord();
  std::vector<records::Event> events;
  // A single 6 ÷ 2 problem, with three wrong digits, dated 29 December while the pinned today is
  // in early March.
  handmade::drill(events, 30, "even", handmade::msAt(handmade::date(2026, 12, 29), 18, 0),
                  handmade::Japan, {{6, 2, 3}}, records::Results{0, 3, 0, 60},
                  handmade::msAt(handmade::date(2026, 12, 29), 18, 1));
  addDrills(events);
  auto page = shownPage();
  // The future drill does not raise the count above the small record's three.
  EXPECT_EQ(page->figures()->drills, 3);
  auto* sections = child<QListWidget>(*page, "sections");
  sections->setCurrentRow(2);
  // 6 ÷ 2, right on Feb 4; missed on Feb 3 (before the four weeks) and on Dec 29.
  EXPECT_EQ(child<QTableWidget>(*page, "evenMap")->item(2, 1)->text(), "0");
  sections->setCurrentRow(5);
  auto* notebook = child<QTableWidget>(*page, "notebookTable");
  // Four notebook entries, none dated December 2026.
  ASSERT_EQ(notebook->rowCount(), 4);
  for (int r = 0; r < notebook->rowCount(); ++r)
    for (int c = 0; c < notebook->columnCount(); ++c)
      EXPECT_FALSE(notebook->item(r, c)->text().contains("2026/12")) << r << ", " << c;
  sections->setCurrentRow(4);
  // The records section's list of faults names the future drill first, with its count and date
  // range.
  auto* notes = child<QListWidget>(*page, "faults");
  ASSERT_GE(notes->count(), 1);
  EXPECT_TRUE(notes->item(0)->text().startsWith(
      QString::fromUtf8("きょうより後の日付のドリルが 1回あります（2026/12/29〜2026/12/29）")))
      << notes->item(0)->text().toStdString();
}

// Counts of five digits stay whole in the map's cells and in the report.
TEST_F(RecordsPageTest, FiveDigitCountsFitTheMapAndTheReport) {
  writeSmallRecord();
  {
    // Writes straight into the stored month totals, so five-digit counts appear without thousands
    // of drills.
    auto opened = records::openRecordFile(file_, 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    std::string cause;
    // A year of 6 ÷ 2 in a month's count, as a long history leaves it.
    ASSERT_TRUE(
        opened.db->exec("UPDATE fact_months SET shown = 30000, missed = 20405 "
                        "WHERE month = '2026-02' AND dividend = 6 AND divisor = 2",
                        cause))
        << cause;
  }
  auto page = shownPage();
  // Chooses the period by index, then reads the February cell of 6 ÷ 2.
  page->choosePeriod(1);
  child<QListWidget>(*page, "sections")->setCurrentRow(2);
  auto* even = child<QTableWidget>(*page, "evenMap");
  QTableWidgetItem* cell = even->item(2, 1);
  // The count is shown with a thousands separator.
  EXPECT_EQ(cell->text(), "20,405");
  // The column is wider than "99,999" in the cell's own font, so any five-digit count fits whole.
  EXPECT_GT(even->columnWidth(1), QFontMetrics(cell->font()).horizontalAdvance("99,999"));
  const QString pdf = folder_.path() + "/report.pdf";
  page->choosePdfFile = [&](const QString&) { return pdf; };
  QTest::mouseClick(child<QPushButton>(*page, "saveReport"), Qt::LeftButton);
  EXPECT_TRUE(child<QLabel>(*page, "recordStatus")->text().contains(pdf)) << "says where it went";
  QProcess text;
  // This needs pdftotext on the path. If it cannot start or does not finish within 20 s, the
  // assertion stops the test.
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(words.contains("20,405")) << words.toStdString();
  EXPECT_TRUE(words.contains("30,000")) << words.toStdString();  // shown, in the list
}

// In the teachers' window's font on a screen of 1366 × 768, every column of
// the tables beside the plots and of the drills is whole: nothing to scroll
// sideways.
TEST_F(RecordsPageTest, EveryColumnIsWholeOnASmallScreen) {
  // The page is sized like the teachers' window on a 1366 × 768 screen, in its font.
  writeSmallRecord();
  auto page = std::make_unique<RecordsPage>();
  page->clock = handmade::smallRecordToday;
  page->setFont(qtui::teacherFont());
  page->resize(1366, 690);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  const struct {
    int section;
    const char* table;
  } tables[] = {{0, "practiceTable"}, {1, "trendTable"}, {3, "drillsTable"}};
  // Every one of the four periods is tried, since each can change the width of the columns.
  for (int period = 0; period < 4; ++period) {
    page->choosePeriod(period);
    for (const auto& t : tables) {
      child<QListWidget>(*page, "sections")->setCurrentRow(t.section);
      auto* table = child<QTableWidget>(*page, t.table);
      // Lets the table finish relayout after the section or period change, before header and
      // viewport widths are compared.
      QApplication::processEvents();
      EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width())
          << t.table << " in period " << period;
      EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << t.table << " in period " << period;
    }
  }
  // With the two maps side by side, the page must still fit in 1366 pixels.
  child<QListWidget>(*page, "sections")->setCurrentRow(2);  // the two maps side by side
  EXPECT_LE(page->minimumSizeHint().width(), 1366);
}

// A week of practice in a row becomes a certificate with the child's name.
TEST_F(RecordsPageTest, AWeekInARowMakesACertificate) {
  writeSmallRecord();
  auto page = shownPage();
  QString said;
  // With only three drills there is no run to certify. An error box appears, and the chosen file
  // is never written.
  page->choosePdfFile = [&](const QString&) { return folder_.path() + "/none.pdf"; };
  QTest::mouseClick(child<QPushButton>(*page, "certificate"), Qt::LeftButton);
  auto* box = page->findChild<QMessageBox*>("error");
  ASSERT_NE(box, nullptr);  // three drills reach nothing yet
  EXPECT_TRUE(box->text().contains(QString::fromUtf8("まだありません")));
  EXPECT_FALSE(QFile::exists(folder_.path() + "/none.pdf"));

  std::vector<records::Event> events;
  // The loop adds one drill on each of the seven days before 3 March 2026: back = 7 gives 24
  // February, back = 1 gives 2 March. Their ids run from 107 down to 101.
  for (int back = 7; back >= 1; --back) {
    const records::Day day = handmade::date(2026, 3, 3) - std::chrono::days(back);
    handmade::drill(events, 100 + back, "even", handmade::msAt(day, 19, 0), handmade::Japan,
                    {{12, 3, 0}}, records::Results{1, 0, 100, 5}, handmade::msAt(day, 19, 1));
  }
  addDrills(events);
  // The page reads the record again to see the added drills.
  page->reload();
  child<QLineEdit>(*page, "pupilName")->setText(QString::fromUtf8("はなこ"));
  const QString pdf = folder_.path() + "/certificate.pdf";
  page->choosePdfFile = [&](const QString&) { return pdf; };
  QTest::mouseClick(child<QPushButton>(*page, "certificate"), Qt::LeftButton);
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  // The certificate is expected to name eight days in a row, one more than the seven added here,
  // and the date 2026/03/03.
  for (const char* expected : {"しょうじょう", "はなこ", "8日つづけて練習しました", "2026/03/03"})
    EXPECT_TRUE(words.contains(QString::fromUtf8(expected)))
        << expected << " in " << words.toStdString();
}

// A computer shared by two children: the page chooses whose record it shows.
TEST_F(RecordsPageTest, TheListOfChildrenChoosesTheRecord) {
  // A second child's record is made where records::pupilLocation puts it under the family folder.
  auto page = shownPage();
  auto* pupils = child<QComboBox>(*page, "pupil");
  // The pupil chooser stays hidden while no child has a record of their own.
  EXPECT_FALSE(pupils->isVisible());  // no children added
  const records::Location family{folder_.path().toStdString() + "/drimo"};
  const records::Location hanako = records::pupilLocation(family, "はなこ");
  std::string cause;
  ASSERT_TRUE(records::makeFolder(hanako.folder, cause)) << cause;
  {
    auto opened = records::openRecordFile(hanako.file(), 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    ASSERT_TRUE(handmade::writeSmallRecord(*opened.db, cause)) << cause;
  }
  page->reload();
  ASSERT_TRUE(pupils->isVisible());
  // After reload there are two entries: the usual record and はなこ's.
  ASSERT_EQ(pupils->count(), 2);
  // The usual record is empty, and it may have no figures at all, so both cases are accepted.
  EXPECT_FALSE(page->figures() && page->figures()->drills > 0);  // the usual record: empty
  page->choosePupil(1);
  ASSERT_TRUE(page->figures());
  EXPECT_EQ(page->figures()->drills, 3);
  EXPECT_EQ(child<QLineEdit>(*page, "pupilName")->text(), QString::fromUtf8("はなこ"));
  child<QListWidget>(*page, "sections")->setCurrentRow(5);
  // The notebook's command line quotes the chosen pupil's name.
  EXPECT_TRUE(child<QLabel>(*page, "notebookTonight")
                  ->text()
                  .contains(QString::fromUtf8("drimo --review --pupil \"はなこ\"")));
  page->choosePupil(0);
  EXPECT_FALSE(page->figures() && page->figures()->drills > 0);
}

// What tonight: the notebook's due facts become the review sheet, written
// by the worksheet page's own printing.
TEST(TeacherWindowTest, TheNotebookMakesTheReviewSheetOfTheFactsDue) {
  // Not in the fixture, so XDG_DATA_HOME is not set. The record file is handed to the window
  // directly.
  QTemporaryDir folder;
  const std::string file = folder.path().toStdString() + "/records.sqlite3";
  {
    auto opened = records::openRecordFile(file, 1000, handmade::smallRecordToday());
    ASSERT_TRUE(opened.db) << opened.cause;
    std::string cause;
    ASSERT_TRUE(handmade::writeSmallRecord(*opened.db, cause)) << cause;
  }
  qtui::TeacherWindow window(file);
  window.records()->clock = handmade::smallRecordToday;
  // Index 1 is the records tab, as the next test's tab text shows.
  window.setCurrentIndex(1);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* sections = window.records()->findChild<QListWidget*>("sections");
  sections->setCurrentRow(5);
  const QString pdf = folder.path() + "/review.pdf";
  window.records()->choosePdfFile = [&](const QString&) { return pdf; };
  // The review-sheet button lives in the notebook section and is enabled only when facts are due.
  auto* button = window.records()->findChild<QPushButton*>("reviewSheet");
  ASSERT_TRUE(button && button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  auto* tonight = window.records()->findChild<QLabel*>("notebookTonight");
  // The notebook label names the written file and the count of due facts.
  EXPECT_TRUE(tonight->text().contains(pdf)) << tonight->text().toStdString();
  // Due on March 3: 6 ÷ 2, 8 ÷ 2 and 7 ÷ 2; 60 ÷ 9 was missed that day.
  EXPECT_TRUE(tonight->text().contains(QString::fromUtf8("（3問）")))
      << tonight->text().toStdString();
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("%PDF"));
}

// Here no record file exists. The records page's status stays empty until its tab is first shown,
// and then it reports that there is no record.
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
