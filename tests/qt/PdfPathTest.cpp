// PDF output to places that cannot be written, for every kind of sheet: the
// click ends with a message naming the file, no job stays open, nothing is
// left half-written, and the next sheet to a good place prints as before.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "qt/PrinterPdf.h"

namespace {

class PdfPathTest : public ::testing::Test {
 protected:
  PdfPathTest() {
    form->Printer.SetBackend(&pdf);
    form->OnError = [this](const std::string& message) { reported.push_back(message); };
  }

  std::string good(int job) const {
    return dir.filePath(QString("sheet-%1.pdf").arg(job)).toStdString();
  }

  QTemporaryDir dir;
  // Where each job goes; a job without an entry goes to a good file.
  std::vector<std::string> targets;
  qtui::PdfPrinter pdf{[this](int job) {
    return job <= static_cast<int>(targets.size()) ? targets[job - 1] : good(job);
  }};
  std::unique_ptr<app::TForm1> form = std::make_unique<app::TForm1>();
  std::vector<std::string> reported;
};

// Places even root cannot write: an existing folder, a path under a file,
// and a folder of the kernel's.
std::vector<std::string> unwritable(const QTemporaryDir& dir) {
  QFile plain(dir.filePath("plain"));
  plain.open(QIODevice::WriteOnly);
  return {dir.path().toStdString(), dir.filePath("plain/sheet.pdf").toStdString(),
          "/proc/drimo-sheet.pdf"};
}

TEST_F(PdfPathTest, EveryPresetReportsAnUnwritableFileAndGoesOn) {
  const std::vector<std::string> places = unwritable(dir);
  void (app::TForm1::*presets[])(vcl::TObject*) = {
      &app::TForm1::Button4Click, &app::TForm1::Button9Click, &app::TForm1::Button7Click,
      &app::TForm1::Button10Click};
  int job = 0;
  for (const std::string& place : places) {
    for (auto preset : presets) {
      targets.resize(static_cast<std::size_t>(job));
      targets.push_back(place);
      reported.clear();
      form->Dispatch([&] { (form.get()->*preset)(nullptr); });
      ++job;
      ASSERT_EQ(reported.size(), 1u) << "to \"" << place << "\"";
      EXPECT_NE(reported[0].find(place), std::string::npos) << reported[0];
      EXPECT_FALSE(form->Printer.Printing());
    }
  }
  EXPECT_TRUE(pdf.writtenFiles().empty());
  EXPECT_TRUE(QFile::exists(dir.filePath("plain")));  // the file in the way is untouched

  reported.clear();
  form->Dispatch([&] { form->Button7Click(nullptr); });
  ++job;
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(pdf.writtenFiles(), std::vector<std::string>{good(job)});
}

// The question sheet is written, the answer sheet cannot be: the first file
// stays, the click reports the second, and nothing of it is left.
TEST_F(PdfPathTest, AnswerSheetThatCannotBeWrittenKeepsTheQuestionSheet) {
  form->CheckBox13.SetChecked(true);
  targets = {good(1), dir.filePath("gone/answers.pdf").toStdString()};
  form->Dispatch([&] { form->Button10Click(nullptr); });
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("gone/answers.pdf"), std::string::npos) << reported[0];
  EXPECT_EQ(pdf.writtenFiles(), std::vector<std::string>{good(1)});
  EXPECT_TRUE(QFile::exists(QString::fromStdString(good(1))));
  EXPECT_FALSE(form->Printer.Printing());
}

}  // namespace
