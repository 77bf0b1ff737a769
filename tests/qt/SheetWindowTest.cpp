// The teachers' worksheet window, driven through its own controls on the
// offscreen platform: what it previews and prints is what the command prints
// for the same options and seed; a new order is a new shuffle that prints as
// previewed; every error ends in a message box with the options untouched.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SmallDisk.h"
#include "app/SheetOrder.h"
#include "command/SheetArguments.h"
#include "qt/PrinterSystem.h"
#include "qt/TeacherDialogs.h"
#include "qt/sheetwindow/SheetWindow.h"
#include "vcl/PrinterRecorder.h"

namespace {

using qtui::SheetWindow;

// Every drawing operation of every page handed to the printer, as text.
std::vector<std::string> recorded(const std::function<std::string(vcl::TPrinterBackend&)>& print) {
  vcl::TPrinterRecorder printer;
  std::vector<std::string> ops{print(printer)};
  for (const auto* job : printer.endedJobs()) {
    ops.push_back("page");
    for (const vcl::TCanvasOp& op : job->page.ops)
      ops.push_back(std::to_string(static_cast<int>(op.kind)) + " " + std::to_string(op.x1) + "," +
                    std::to_string(op.y1) + "," + std::to_string(op.x2) + "," +
                    std::to_string(op.y2) + " " + op.text + " " + op.font.Name() + " " +
                    std::to_string(op.font.Height()));
  }
  return ops;
}

int pagesOf(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(
      QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type /Page\\b")));
}

// Where a click lands on a control: on the box or the dot of a tick box or
// radio button, which can be wider than its caption.
QPoint clickPoint(const QAbstractButton& button) {
  if (qobject_cast<const QPushButton*>(&button)) return button.rect().center();
  return QPoint(8, button.height() / 2);
}

class SheetWindowTest : public ::testing::Test {
 public:
  SheetWindowTest() { reopen(); }

  // A fresh window, as a teacher starts it.
  void reopen() {
    window_ = std::make_unique<SheetWindow>();
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  SheetWindow& window() { return *window_; }

  template <typename Widget>
  Widget* find(const char* name) {
    auto* widget = window().findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void click(const char* name) {
    auto* button = find<QAbstractButton>(name);
    QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(*button));
  }
  // Typed over the old number and confirmed with Enter, as a teacher would.
  void type(const char* name, int value) {
    auto* box = find<QSpinBox>(name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
  }
  void choose(const char* name, int item) { find<QComboBox>(name)->setCurrentIndex(item); }

  // The message box on show; a closed one may linger until deleted.
  QString errorShown() {
    for (auto* box : window().findChildren<QMessageBox*>("error"))
      if (box->isVisible()) return box->text();
    return {};
  }

  std::unique_ptr<SheetWindow> window_;
  std::unique_ptr<QTemporaryDir> home;  // a home folder of the test's own
  QString suggested;                    // the file name the save dialog offered
  const QByteArray realHome = qgetenv("HOME");
  ~SheetWindowTest() override { qputenv("HOME", realHome); }
};

TEST_F(SheetWindowTest, PreviewsAndPrintsWhatTheCommandPrints) {
  struct Case {
    std::function<void(SheetWindowTest&)> set;
    std::vector<std::string> args;  // the command line of the same sheet
    int pages;
  };
  const Case cases[] = {
      {[](SheetWindowTest&) {}, {"even90"}, 1},
      {[](SheetWindowTest& t) {
         t.click("kind1");
         t.click("answers");
       },
       {"remainder100", "--answers"},
       2},
      {[](SheetWindowTest& t) {
         t.click("kind2");
         t.click("nameField");
       },
       {"hard100", "--no-name"},
       1},
      {[](SheetWindowTest& t) {
         t.click("kind3");
         t.click("answers");
         t.choose("paper", 3);
       },
       {"times81", "--answers", "--paper", "letter"},
       2},
      {[](SheetWindowTest& t) {
         t.click("kind4");
         t.click("allRows");
         for (const char* row : {"row2", "row3", "row7", "row0"}) t.click(row);
         t.click("noZero");
         t.type("count", 20);
       },
       {"times", "--rows", "0,2,3,7", "--no-zero", "--count", "20"},
       1},
      {[](SheetWindowTest& t) {
         t.click("kind6");
         t.choose("list", 1);
         t.type("count", 30);
         t.type("rowsPerPage", 10);
         t.type("columnsPerPage", 3);
         t.type("charsAcross", 9);
         t.click("answers");
       },
       {"remainder", "--count", "30", "--layout", "10,3,1,9", "--answers"},
       2},
      {[](SheetWindowTest& t) {
         t.click("kind6");
         t.choose("list", 2);
       },
       {"hard"},
       1},
      {[](SheetWindowTest& t) {
         t.click("kind1");
         t.choose("size", 1);
         t.find<QLineEdit>("title")->setText(QString::fromUtf8("3年2組"));
         t.click("dateShown");
         t.click("classFields");
         t.click("score");
         t.click("answers");
       },
       {"remainder100", "--size", "large", "--title", "3年2組", "--no-date", "--class-fields",
        "--score", "--answers"},
       4},
      {[](SheetWindowTest& t) {
         t.click("kind5");
         t.click("allRows");
         t.click("row7");
         t.type("perPage", 6);
       },
       {"kuku", "--rows", "7", "--per-page", "6", "--date", app::todayText()},
       2},
  };
  for (const Case& c : cases) {
    SheetWindowTest& t = *this;
    c.set(t);
    std::vector<std::string> args = c.args;
    args.push_back("--seed");
    args.push_back(std::to_string(*window().order().seed));
    const auto parsed = command::parseArguments(args);
    const auto* request = std::get_if<command::PrintRequest>(&parsed);
    ASSERT_NE(request, nullptr) << args.front();
    EXPECT_EQ(window().previewPages(), c.pages) << args.front();
    EXPECT_EQ(window().order().paper, request->order.paper) << args.front();
    const auto shown = recorded([&](vcl::TPrinterBackend& p) { return window().printSheets(p); });
    // Compared whole; a difference would print thousands of operations.
    EXPECT_TRUE(shown == recorded([&](vcl::TPrinterBackend& p) {
                  return app::printOrder(request->order, p);
                }))
        << args.front() << " answers " << window().order().answers << " count "
        << window().order().count.value_or(-1);
    EXPECT_EQ(errorShown(), QString()) << args.front();
    // The next case starts afresh, as a new window does.
    reopen();
  }
}

TEST_F(SheetWindowTest, PresetShowsItsCountAndLayoutAndNewKindsStartFromTheirs) {
  click("kind3");
  EXPECT_EQ(find<QSpinBox>("count")->value(), 81);
  EXPECT_EQ(find<QSpinBox>("rowsPerPage")->value(), 21);
  EXPECT_EQ(find<QSpinBox>("charsAcross")->value(), 6);
  EXPECT_FALSE(find<QSpinBox>("count")->isEnabled());
  click("kind6");
  EXPECT_TRUE(find<QSpinBox>("count")->isEnabled());
  EXPECT_EQ(find<QSpinBox>("count")->value(), 90);
  EXPECT_EQ(find<QSpinBox>("charsAcross")->value(), 7);
  EXPECT_FALSE(find<QCheckBox>("row1")->isEnabled());
}

TEST_F(SheetWindowTest, NewOrderIsWhatPrintsToPdfAndToThePrinter) {
  click("kind1");
  click("answers");
  const auto before = recorded([&](vcl::TPrinterBackend& p) { return window().printSheets(p); });
  click("shuffle");
  const auto after = recorded([&](vcl::TPrinterBackend& p) { return window().printSheets(p); });
  EXPECT_NE(before, after);
  EXPECT_EQ(window().previewPages(), 2);

  QTemporaryDir dir;
  window().choosePdfFile = [&](const QString& suggested) {
    EXPECT_TRUE(suggested.endsWith("remainder100.pdf")) << suggested.toStdString();
    return dir.filePath("sheets.pdf");
  };
  click("savePdf");
  EXPECT_EQ(pagesOf(dir.filePath("sheets.pdf")), 2);

  // The print dialog's "print to file": one job, the file chosen.
  window().choosePrinter = [&](qtui::SystemPrinter& printer) {
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(dir.filePath("printed.pdf"));
    return true;
  };
  click("print");
  EXPECT_EQ(pagesOf(dir.filePath("printed.pdf")), 2);
  EXPECT_EQ(errorShown(), QString());
  // Nothing else, and nothing half-written.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SheetWindowTest, ErrorsAreToldAndTheOptionsStay) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

  // A layout that holds no problem: told at once, nothing to print or save.
  click("kind6");
  type("rowsPerPage", 0);
  EXPECT_TRUE(find<QLabel>("note")->text().contains("入りません"));
  EXPECT_FALSE(find<QPushButton>("savePdf")->isEnabled());
  EXPECT_EQ(find<QSpinBox>("rowsPerPage")->value(), 0);
  EXPECT_TRUE(find<QRadioButton>("kind6")->isChecked());
  type("rowsPerPage", 23);  // 23 rows of 4 hold the 90
  EXPECT_EQ(window().previewPages(), 1);

  // Files that cannot be written: a missing folder, a folder in the way.
  for (const QString& path : {dir.filePath("missing/sheet.pdf"), dir.filePath("folder")}) {
    window().choosePdfFile = [&](const QString&) { return path; };
    click("savePdf");
    EXPECT_TRUE(errorShown().contains("保存できませんでした")) << path.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());

  // A full disk: said so, and the earlier file is kept as it was.
  const SmallDisk disk(dir.filePath("disk").toStdString(), "128k");
  if (disk.ok()) {
    const QString earlier = dir.filePath("disk/sheet.pdf");
    window().choosePdfFile = [&](const QString&) { return earlier; };
    click("savePdf");
    auto contents = [&] {
      QFile file(earlier);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = contents();
    ASSERT_TRUE(saved.startsWith("%PDF-"));
    disk.fillLeaving(4096);
    click("answers");
    click("savePdf");
    EXPECT_TRUE(errorShown().contains("ディスクがいっぱいです")) << errorShown().toStdString();
    EXPECT_EQ(contents(), saved);
    EXPECT_EQ(QDir(dir.filePath("disk")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "sheet.pdf"}));
    click("answers");
  }

  // A printer that is not there, and no other to fall back on.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    window().choosePrinter = [](qtui::SystemPrinter& printer) {
      printer.printer().setOutputFormat(QPrinter::NativeFormat);
      printer.printer().setPrinterName("drimo-no-such-queue");
      return true;
    };
    click("print");
    EXPECT_TRUE(errorShown().contains("プリンタが見つかりません")) << errorShown().toStdString();
  }
  EXPECT_TRUE(find<QRadioButton>("kind6")->isChecked());
  EXPECT_EQ(find<QSpinBox>("rowsPerPage")->value(), 23);
}

// The window's 印刷… on the real print server, its default printer chosen
// as the print dialog would offer it.
TEST_F(SheetWindowTest, PrintsBothSheetsOnTheDefaultPrinter) {
  if (qEnvironmentVariableIsEmpty("DRIMO_PRINT_SERVER_TEST"))
    GTEST_SKIP() << "needs the print server that .ci/run starts";
  window().choosePrinter = [](qtui::SystemPrinter&) { return true; };
  click("kind1");
  click("answers");
  click("print");
  EXPECT_EQ(errorShown(), QString());
}

// More problems than a page holds: further pages, and the window says how
// many; cells too narrow for a problem are told before anything prints.
TEST_F(SheetWindowTest, CountBeyondAPageGoesOnOverPagesAndNarrowCellsAreTold) {
  click("kind6");
  choose("list", 1);
  type("count", 200);
  click("answers");
  EXPECT_TRUE(find<QLabel>("note")->text().isEmpty()) << find<QLabel>("note")->text().toStdString();
  EXPECT_EQ(window().previewPages(), 4);
  EXPECT_TRUE(find<QLabel>("status")->text().contains("2 ページ"))
      << find<QLabel>("status")->text().toStdString();
  type("charsAcross", 5);
  EXPECT_TRUE(find<QLabel>("note")->text().contains("横文字数(YO) を 8 以上"))
      << find<QLabel>("note")->text().toStdString();
  EXPECT_FALSE(find<QPushButton>("savePdf")->isEnabled());
  EXPECT_EQ(window().previewPages(), 0);
}

TEST_F(SheetWindowTest, TimesSheetWithoutRowsCannotBePrinted) {
  click("kind4");
  click("allRows");
  EXPECT_FALSE(find<QPushButton>("print")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("savePdf")->isEnabled());
  click("row0");
  click("noZero");  // row 0 alone, and then left out
  EXPECT_FALSE(find<QPushButton>("savePdf")->isEnabled());
  click("row5");
  EXPECT_TRUE(find<QPushButton>("savePdf")->isEnabled());
  EXPECT_EQ(window().previewPages(), 1);
}

// What a teacher met with sheets of her own, one case each, through the
// window's own controls.
TEST_F(SheetWindowTest, WhatTheWindowShowsIsWhatPrints) {
  struct Case {
    const char* what;
    std::function<void(SheetWindowTest&)> act;
    std::function<void(SheetWindowTest&)> check;
  };
  auto count = [](SheetWindowTest& t) { return t.find<QSpinBox>("count")->value(); };
  const Case cases[] = {
      {"the even list holds 90 problems, each once",
       [](SheetWindowTest& t) {
         t.click("kind6");
         t.type("count", 200);
       },
       [&](SheetWindowTest& t) {
         EXPECT_EQ(count(t), 90);
         EXPECT_EQ(t.window().order().count, 90);
       }},
      {"rows 2, 3 and 7 without 0 are 27 facts",
       [](SheetWindowTest& t) {
         t.click("kind4");
         t.click("allRows");
         for (const char* row : {"row2", "row3", "row7"}) t.click(row);
         t.click("noZero");
       },
       [&](SheetWindowTest& t) {
         EXPECT_EQ(count(t), 27);
         t.click("row9");  // more rows: the count asked for comes back
         EXPECT_EQ(count(t), 36);
       }},
      {"one's own count and list survive a look at a preset",
       [](SheetWindowTest& t) {
         t.click("kind6");
         t.choose("list", 1);
         t.type("count", 30);
         t.click("kind3");
       },
       [&](SheetWindowTest& t) {
         EXPECT_EQ(count(t), 81);
         EXPECT_EQ(t.find<QComboBox>("list")->currentText(), QString());  // no division list
         t.click("kind6");
         EXPECT_EQ(count(t), 30);
         EXPECT_EQ(t.find<QComboBox>("list")->currentIndex(), 1);
         EXPECT_EQ(t.window().order().kind, app::SheetKind::Remainder);
       }},
      {"a division preset shows its list", [](SheetWindowTest& t) { t.click("kind2"); },
       [](SheetWindowTest& t) {
         EXPECT_EQ(t.find<QComboBox>("list")->currentIndex(), 2);
         EXPECT_FALSE(t.find<QComboBox>("list")->isEnabled());
       }},
      {"row 0 alone without 0 says why and clears the preview",
       [](SheetWindowTest& t) {
         t.click("kind4");
         t.click("allRows");
         t.click("row0");
         t.click("noZero");
       },
       [](SheetWindowTest& t) {
         EXPECT_TRUE(t.find<QLabel>("note")->text().contains("0 なし"));
         EXPECT_EQ(t.window().previewPages(), 0);
         t.click("row0");
         EXPECT_TRUE(t.find<QLabel>("note")->text().contains("段を１つ以上"));
         EXPECT_EQ(t.window().previewPages(), 0);
       }},
      {"full-width digits from an input method",
       [](SheetWindowTest& t) {
         t.click("kind6");
         auto* box = t.find<QSpinBox>("count");
         box->setFocus();
         box->selectAll();
         // What an input method hands over when a word is committed.
         QInputMethodEvent commit;
         commit.setCommitString(QString::fromUtf8("２０"));
         QCoreApplication::sendEvent(box->findChild<QLineEdit*>(), &commit);
         QTest::keyClick(box, Qt::Key_Return);
       },
       [&](SheetWindowTest& t) { EXPECT_EQ(count(t), 20); }},
      {"saving offers a folder that exists and says where the file went",
       [](SheetWindowTest& t) {
         t.home = std::make_unique<QTemporaryDir>();  // a home without Documents
         qputenv("HOME", t.home->path().toUtf8());
         t.window().choosePdfFile = [&t](const QString& suggested) {
           t.suggested = suggested;
           return t.home->filePath("sheet.pdf");
         };
         t.click("savePdf");
       },
       [](SheetWindowTest& t) {
         EXPECT_EQ(QFileInfo(t.suggested).absolutePath(), t.home->path());
         EXPECT_TRUE(t.find<QLabel>("status")->text().contains(t.home->filePath("sheet.pdf")));
       }},
      {"a class set of 3 with answers: each copy its own order",
       [](SheetWindowTest& t) {
         t.click("kind1");
         t.click("answers");
         t.type("copies", 3);
       },
       [](SheetWindowTest& t) {
         EXPECT_EQ(t.window().previewPages(), 6);
         EXPECT_EQ(t.window().order().copies, 3);
       }},
      {"the toolkit's own dialogs speak Japanese", [](SheetWindowTest&) {},
       [](SheetWindowTest&) {
         EXPECT_NE(QCoreApplication::translate("QMessageBox", "Show Details..."),
                   QString("Show Details..."));
         for (const char* words : {"&Yes", "&No"})
           EXPECT_NE(QCoreApplication::translate("QPlatformTheme", words), QString(words)) << words;
         EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QString("Print"));
       }},
      {"the window fits 1366 × 768 with a panel, every control shown",
       [](SheetWindowTest& t) { t.window().resize(1366, 700); },
       [](SheetWindowTest& t) {
         EXPECT_LE(t.window().minimumSizeHint().height(), 700);
         EXPECT_LE(t.window().minimumSizeHint().width(), 1366);
         for (const char* name : {"kind6", "row0", "charsAcross", "paper", "savePdf"}) {
           QWidget* w = t.find<QWidget>(name);
           const QRect place(w->mapTo(&t.window(), QPoint()), w->size());
           EXPECT_TRUE(t.window().rect().contains(place)) << name;
         }
       }},
      {"the count box says why it shows fewer than typed",
       [](SheetWindowTest& t) {
         t.click("kind6");
         t.type("count", 150);
       },
       [&](SheetWindowTest& t) {
         EXPECT_EQ(count(t), 90);
         EXPECT_TRUE(t.find<QLabel>("note")->text().contains("90 題"))
             << t.find<QLabel>("note")->text().toStdString();
         EXPECT_TRUE(t.find<QPushButton>("savePdf")->isEnabled());
       }},
      {"a times sheet names itself in the list box; rows show what a sheet uses",
       [](SheetWindowTest& t) { t.click("kind3"); },
       [](SheetWindowTest& t) {
         auto* list = t.find<QComboBox>("list");
         EXPECT_EQ(list->currentIndex(), -1);
         EXPECT_EQ(list->placeholderText(), QString::fromUtf8("かけ算九九逆８１題"));
         EXPECT_TRUE(t.find<QCheckBox>("row1")->isChecked());
         EXPECT_FALSE(t.find<QCheckBox>("row0")->isChecked());
         t.click("kind4");  // a times sheet of one's own keeps the rows chosen
         EXPECT_TRUE(t.find<QCheckBox>("row0")->isChecked());
         t.click("row0");
         t.click("kind0");
         t.click("kind4");
         EXPECT_FALSE(t.find<QCheckBox>("row0")->isChecked());
       }},
      {"a class set's preview zooms, and the save dialog opens where the last file went",
       [](SheetWindowTest& t) {
         t.type("copies", 5);
         t.home = std::make_unique<QTemporaryDir>();
         QDir(t.home->path()).mkdir("sheets");
         t.window().choosePdfFile = [&t](const QString& suggested) {
           t.suggested = suggested;
           return t.home->filePath("sheets/class.pdf");
         };
         t.click("savePdf");
       },
       [](SheetWindowTest& t) {
         auto* preview = t.find<QPrintPreviewWidget>("preview");
         const qreal before = preview->zoomFactor();
         t.click("zoomIn");
         EXPECT_GT(preview->zoomFactor(), before);
         t.click("savePdf");
         EXPECT_EQ(QFileInfo(t.suggested).absolutePath(), t.home->filePath("sheets"));
       }},
      {"names, order and help for the keyboard and a screen reader", [](SheetWindowTest&) {},
       [](SheetWindowTest& t) {
         // Tab goes 1の段 … 9の段, then 0の段.
         std::vector<QString> rows;
         for (QWidget* w = t.find<QWidget>("row1"); rows.size() < 10; w = w->nextInFocusChain())
           if (w->objectName().startsWith("row")) rows.push_back(w->objectName());
         EXPECT_EQ(rows.front(), "row1");
         EXPECT_EQ(rows.back(), "row0");
         // A list box is told by its label (on Linux its name is its value).
         for (const char* name : {"list", "paper"}) {
           QAccessibleInterface* combo =
               QAccessible::queryAccessibleInterface(t.find<QWidget>(name));
           const auto labels = combo->relations(QAccessible::Label);
           EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const auto& label) {
             return label.first->text(QAccessible::Name) == t.find<QWidget>(name)->accessibleName();
           })) << name;
         }
         for (const char* name : {"rowsPerPage", "columnsPerPage", "charsDown", "charsAcross"}) {
           EXPECT_FALSE(t.find<QWidget>(name)->toolTip().isEmpty()) << name;
           EXPECT_FALSE(t.find<QWidget>(name)->accessibleDescription().isEmpty()) << name;
         }
         // The preview is one stop for Tab, named: the others hand on their focus.
         int stops = 0;
         for (QWidget* w : t.find<QWidget>("preview")->findChildren<QWidget*>())
           if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
             ++stops;
             EXPECT_FALSE(w->accessibleName().isEmpty());
           }
         EXPECT_EQ(stops, 1);
       }},
  };
  for (const Case& c : cases) {
    reopen();
    SCOPED_TRACE(c.what);
    c.act(*this);
    c.check(*this);
  }
}

// What the window showed when it closed is what it shows when it opens
// again; a sheet kept by name comes back when chosen.
TEST_F(SheetWindowTest, SheetsAreKeptAcrossARestartAndByName) {
  QTemporaryDir config;
  const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  reopen();
  window().rememberLastSheet();
  click("kind6");
  choose("list", 1);
  type("count", 30);
  type("rowsPerPage", 10);
  choose("size", 1);
  choose("paper", 2);
  auto* title = find<QLineEdit>("title");
  title->setText(QString::fromUtf8("3年2組"));
  emit title->editingFinished();
  click("classFields");
  click("answers");
  const app::SheetOrder before = window().order();

  reopen();  // the old window closes and keeps its sheet
  window().rememberLastSheet();
  const app::SheetOrder after = window().order();
  EXPECT_TRUE(find<QRadioButton>("kind6")->isChecked());
  EXPECT_EQ(find<QComboBox>("list")->currentIndex(), 1);
  EXPECT_EQ(after.kind, app::SheetKind::Remainder);
  EXPECT_EQ(after.count, 30);
  ASSERT_TRUE(after.layout);
  EXPECT_EQ(after.layout->RowsPerPage, 10);
  EXPECT_EQ(after.size, worksheet::PrintSize::Large);
  EXPECT_EQ(after.paper, before.paper);
  EXPECT_EQ(after.title, "3年2組");
  EXPECT_TRUE(after.classFields);
  EXPECT_TRUE(after.answers);
  EXPECT_EQ(window().previewPages(), 2);  // 30 in 10 rows of 4, and the answers

  // Kept by name, and chosen again in a fresh window.
  window().askSheetName = [] { return QString::fromUtf8("水曜日"); };
  click("saveSheet");
  EXPECT_TRUE(QFileInfo::exists(config.filePath("drimo/worksheets/水曜日.sheet")));
  reopen();
  auto* saved = find<QComboBox>("saved");
  ASSERT_EQ(saved->count(), 1);
  EXPECT_EQ(saved->itemText(0), QString::fromUtf8("水曜日"));
  EXPECT_TRUE(window().showSavedSheet(QString::fromUtf8("水曜日")));
  EXPECT_EQ(window().order().count, 30);
  EXPECT_EQ(window().order().title, "3年2組");
  EXPECT_FALSE(window().showSavedSheet(QString::fromUtf8("ない")));
  EXPECT_TRUE(errorShown().contains(QString::fromUtf8("ない"))) << errorShown().toStdString();

  window_.reset();
  qputenv("XDG_CONFIG_HOME", realConfig);
}

// A missed sheet for a chosen pupil or record file, due ones only or since
// a day; the notebook is read when what it is asked for changes, not at
// every option.
TEST_F(SheetWindowTest, MissedSheetOfAChosenPupil) {
  std::vector<qtui::NotebookOwner> asked;
  window().readNotebook = [&](app::SheetOrder& order,
                              const qtui::NotebookOwner& whose) -> std::optional<std::string> {
    asked.push_back(whose);
    order.facts.clear();
    if (whose.file == "gone.sqlite3") return "きろくのファイル「gone.sqlite3」がありません。";
    const int facts = whose.pupil == "はなこ" ? 3 : 1;
    for (int k = 0; k < facts; ++k) order.facts.push_back({7, k + 1, 7 * (k + 1) + 1, 1, 0});
    order.factsDue = order.dueOnly ? facts : 0;
    return std::nullopt;
  };
  click("kind6");
  choose("list", 3);  // まちがえた問題
  EXPECT_EQ(window().order().facts.size(), 1u);
  choose("whoseKind", 2);
  EXPECT_TRUE(find<QLabel>("note")->text().contains("名前"))
      << find<QLabel>("note")->text().toStdString();
  auto* whose = find<QLineEdit>("whose");
  whose->setText(QString::fromUtf8("はなこ"));
  emit whose->editingFinished();
  EXPECT_EQ(window().order().facts.size(), 3u);
  EXPECT_EQ(asked.back().pupil, "はなこ");
  EXPECT_EQ(window().previewPages(), 1);
  const std::size_t reads = asked.size();
  click("answers");
  click("classFields");
  EXPECT_EQ(asked.size(), reads);  // the same notebook, not read again
  click("dueOnly");
  EXPECT_TRUE(window().order().dueOnly);
  EXPECT_EQ(asked.size(), reads + 1);
  click("sinceShown");  // one or the other
  EXPECT_FALSE(find<QCheckBox>("dueOnly")->isChecked());
  EXPECT_TRUE(find<QLabel>("note")->text().contains("2026-12-01"));
  auto* since = find<QLineEdit>("since");
  since->setText("2026-12-01");
  emit since->editingFinished();
  EXPECT_TRUE(window().order().missedSince);
  EXPECT_TRUE(find<QPushButton>("savePdf")->isEnabled());

  choose("whoseKind", 1);
  whose->setText("gone.sqlite3");
  emit whose->editingFinished();
  EXPECT_TRUE(find<QLabel>("note")->text().contains("gone.sqlite3"));
  EXPECT_FALSE(find<QPushButton>("savePdf")->isEnabled());
}

// The save dialog's own words are Japanese: its labels and buttons come
// from the toolkit's translations the window loads.
TEST_F(SheetWindowTest, SaveDialogSpeaksJapanese) {
  QStringList words;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      for (auto* label : dialog->findChildren<QLabel*>()) words << label->text();
      for (auto* button : dialog->findChildren<QAbstractButton*>()) words << button->text();
      dialog->reject();
    }
  });
  EXPECT_EQ(qtui::askPdfFile(&window(), QString::fromUtf8("PDFに保存"), "sheet.pdf"), QString());
  const QString all = words.join(" ");
  EXPECT_TRUE(all.contains(QString::fromUtf8("ファイル名"))) << all.toStdString();
  EXPECT_FALSE(all.contains("File name")) << all.toStdString();
  EXPECT_FALSE(all.contains("Cancel")) << all.toStdString();
}

TEST_F(SheetWindowTest, EveryControlIsNamedAndReachedByTheKeyboard) {
  for (QWidget* w : window().findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                         qobject_cast<QComboBox*>(w);
    if (!control || w->objectName().startsWith("qt_")) continue;
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    // Tab reaches a group of radio buttons at the chosen one, the arrow
    // keys the others.
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (radio && !radio->isChecked()) continue;
    EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
  }
  // Space on a focused box ticks it, as a click would.
  auto* answers = find<QCheckBox>("answers");
  answers->setFocus();
  QTest::keyClick(answers, Qt::Key_Space);
  EXPECT_EQ(window().previewPages(), 2);
}

}  // namespace
