// Printing through QPrinter: the PDF stand-in for a printer writes one file
// per job with the page size of an A4 printer, reports a file it cannot
// write, and leaves nothing behind for a job that was dropped; the system
// printer reports that there is none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <climits>
#include <memory>

#include "app/Form1.h"
#include "qt/LoadedPrinter.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterSystem.h"

namespace {

class PrinterPdfTest : public ::testing::Test {
 protected:
  PrinterPdfTest() {
    form->Printer.SetBackend(&pdf);
    form->OnError = [this](const std::string& message) { reported = message; };
  }

  std::string fileFor(int job) {
    return dir.filePath(QString("sheet-%1.pdf").arg(job)).toStdString();
  }

  QTemporaryDir dir;
  std::string target;  // when set, every job goes there
  qtui::PdfPrinter pdf{[this](int job) { return target.empty() ? fileFor(job) : target; }};
  std::unique_ptr<app::TForm1> form = std::make_unique<app::TForm1>();
  std::string reported;
};

TEST_F(PrinterPdfTest, EachSheetIsAFileOfItsOwnOnAnA4Page) {
  form->CheckBox13.SetChecked(true);
  form->Dispatch([&] { form->Button7Click(nullptr); });
  EXPECT_EQ(reported, "");
  // A4 less 5 mm on every side, at 600 dots per inch.
  EXPECT_NEAR(form->Sheet.PageWidth, 4724, 5);
  EXPECT_NEAR(form->Sheet.PageHeight, 6780, 5);
  EXPECT_EQ(form->Printer.Canvas.Font.PixelsPerInch(), 600);

  ASSERT_EQ(pdf.writtenFiles(), (std::vector<std::string>{fileFor(1), fileFor(2)}));
  for (const std::string& name : pdf.writtenFiles()) {
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(file.read(5) == "%PDF-") << name;
    EXPECT_GT(file.size(), 1000) << name;
  }
}

TEST_F(PrinterPdfTest, FileThatCannotBeWrittenIsReported) {
  target = dir.filePath("missing/folder/sheet.pdf").toStdString();
  form->Dispatch([&] { form->Button10Click(nullptr); });
  EXPECT_NE(reported.find(target), std::string::npos) << reported;
  EXPECT_TRUE(pdf.writtenFiles().empty());
  EXPECT_FALSE(form->Printer.Printing());
}

TEST_F(PrinterPdfTest, DroppedJobLeavesNoFile) {
  form->Dispatch([&] { form->Button7Click(nullptr); });
  form->Sheet.RowPitch = INT_MAX;  // the second row cannot be placed
  form->Dispatch([&] { form->Button11Click(nullptr); });
  EXPECT_NE(reported, "");
  EXPECT_EQ(pdf.writtenFiles().size(), 1u);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(fileFor(2))));
  EXPECT_FALSE(form->Printer.Printing());
}

// "Print to file" chosen in the printer dialog: both sheets land, each in a
// file named by its job beside the chosen one, again at the next click.
TEST(SystemPrinterTest, PrintToFileKeepsQuestionAndAnswerSheets) {
  QTemporaryDir dir;
  qtui::SystemPrinter printer;
  printer.printer().setOutputFormat(QPrinter::PdfFormat);
  printer.printer().setOutputFileName(dir.filePath("sheet.pdf"));
  app::TForm1 form;
  form.Printer.SetBackend(&printer);
  std::string reported;
  form.OnError = [&](const std::string& message) { reported = message; };
  form.CheckBox13.SetChecked(true);
  for (auto preset : {&app::TForm1::Button7Click, &app::TForm1::Button4Click}) {
    form.Dispatch([&] { (form.*preset)(nullptr); });
    EXPECT_EQ(reported, "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"sheet-問題.pdf", "sheet-答え.pdf"}));
  }
  form.Printer.SetBackend(nullptr);
}

// The window's own wiring, through the printing module, on a real print
// server: .ci/run starts one with a PDF queue as the only and default
// printer, runs this, and checks what arrives.
TEST(SystemPrinterTest, PresetPrintsBothSheetsOnTheDefaultPrinter) {
  if (qEnvironmentVariableIsEmpty("DRIMO_PRINT_SERVER_TEST"))
    GTEST_SKIP() << "needs the print server that .ci/run starts";
  qtui::LoadedPrinter printer(DRIMO_MODULE_FOLDER);
  app::TForm1 form;
  form.Printer.SetBackend(&printer);
  std::string reported;
  form.OnError = [&](const std::string& message) { reported = message; };
  form.CheckBox13.SetChecked(true);
  form.Dispatch([&] { form.Button7Click(nullptr); });
  EXPECT_EQ(reported, "");
  form.Printer.SetBackend(nullptr);
}

TEST(SystemPrinterTest, NoPrinterIsReportedNotPrintedTo) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  qtui::SystemPrinter printer;
  app::TForm1 form;
  form.Printer.SetBackend(&printer);
  std::string reported;
  form.OnError = [&](const std::string& message) { reported = message; };
  form.Dispatch([&] { form.Button1Click(nullptr); });
  EXPECT_NE(reported, "");
  reported.clear();
  form.Dispatch([&] { form.Button11Click(nullptr); });
  EXPECT_NE(reported, "");
}

}  // namespace
