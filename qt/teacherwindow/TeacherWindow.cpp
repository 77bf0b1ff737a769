#include "qt/teacherwindow/TeacherWindow.h"

#include <QApplication>
#include <QDir>
#include <sstream>

#include "qt/sheetcommand/SheetCommand.h"
#include "qt/TeacherDialogs.h"
#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/sheetwindow/SheetWindow.h"
#include "qt/teacherwindow/RunTeacherWindow.h"
#include "records/DueReviews.h"

namespace qtui {
namespace {

// The missed sheet of exactly the facts due, as drimo-worksheet missed --due
// prints it, written to the PDF file chosen; what became of it.
QString saveReviewSheet(RecordsPage& page, const std::vector<records::NotebookFact>& due) {
  const QString name = QString::fromUtf8("ドリモ_きょうの復習.pdf");
  const QString path = page.choosePdfFile(QDir(saveFolder()).filePath(name));
  if (path.isEmpty()) return {};
  const auto parsed =
      command::parseArguments({"missed", "--due", "-o", path.toStdString(), "--force"});
  const auto* ordered = std::get_if<command::PrintRequest>(&parsed);
  if (!ordered) return QString::fromUtf8("復習プリントを作れませんでした。");
  command::PrintRequest request = *ordered;
  for (const records::NotebookFact& fact : due)
    request.order.facts.push_back(records::factProblem(fact.dividend, fact.divisor));
  request.order.factsDue = static_cast<std::int32_t>(due.size());
  std::ostringstream out, err;
  if (command::printSheet(request, out, err) != command::Printed)
    return QString::fromUtf8("復習プリントを作れませんでした: %1")
        .arg(QString::fromStdString(err.str()).trimmed());
  return QString::fromUtf8("きょうの復習プリント（%1問）を %2 に保存しました。")
      .arg(due.size())
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace

TeacherWindow::TeacherWindow(const std::string& recordFile, QWidget* parent)
    : QTabWidget(parent), sheets_(new SheetWindow), records_(new RecordsPage(recordFile)) {
  setObjectName("teacherWindow");
  setWindowTitle(sheets_->windowTitle());
  setFont(sheets_->font());
  addTab(sheets_, QString::fromUtf8("プリント"));
  addTab(records_, QString::fromUtf8("きろく"));
  records_->makeReviewSheet = [this](const std::vector<records::NotebookFact>& due) {
    return saveReviewSheet(*records_, due);
  };
  // A computer that names a school server also offers its class.
  if (serverConfigured()) records_->addClassView(new ClassView(openConfiguredServer));
  setDocumentMode(true);
  // The title names the page on show: "ドリモ プリント", "ドリモ きろく".
  connect(this, &QTabWidget::currentChanged, this,
          [this](int index) { setWindowTitle(QString::fromUtf8("ドリモ ") + tabText(index)); });
  resize(sheets_->size());
}

int runTeacherWindow(NotebookReader readNotebook) {
  TeacherWindow window;
  window.sheets()->readNotebook = std::move(readNotebook);
  window.sheets()->rememberLastSheet();
  window.show();
  return QApplication::exec();
}

}  // namespace qtui
