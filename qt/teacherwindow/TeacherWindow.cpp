/*
 * Builds the teachers' tabbed window from the worksheet page and the records page, and wires the
 * records page's callbacks to two helpers here. saveReviewSheet turns the due notebook facts into
 * a print request parsed from command-line words, adds the facts, and writes the sheet to a PDF
 * the teacher picks. printClassCards warns first, then sends new login cards to a PDF file or a
 * printer queue through the card-printing command. runTeacherWindow gives the notebook reader to
 * the sheet page, restores the last sheet and runs the Qt event loop, so the application object
 * must already exist.
 */
#include "qt/teacherwindow/TeacherWindow.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <sstream>

#include "qt/TeacherDialogs.h"
#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/sheetcommand/LoginCardsPrinting.h"
#include "qt/sheetcommand/SheetCommand.h"
#include "qt/sheetwindow/SheetWindow.h"
#include "qt/teacherwindow/RunTeacherWindow.h"
#include "records/DueReviews.h"

namespace qtui {
namespace {

// The missed sheet of exactly the facts due, as drimo-worksheet missed --due
// prints it, written to the PDF file chosen; what became of it.
QString saveReviewSheet(RecordsPage& page, const std::vector<records::NotebookFact>& due) {
  const QString name = QString::fromUtf8("ドリモ_きょうの復習.pdf");
  // The suggestion is the save folder joined with a fixed file name; an empty answer means the
  // teacher cancelled, and the empty string returned then carries no status text.
  const QString path = page.choosePdfFile(QDir(saveFolder()).filePath(name));
  if (path.isEmpty()) return {};
  // Going through the command's own argument parser makes the request the same as the command-line
  // tool would build from these words, with the chosen path as output.
  const auto parsed =
      command::parseArguments({"missed", "--due", "-o", path.toStdString(), "--force"});
  // The parser returns a variant; anything but a PrintRequest ends here with a failure line.
  const auto* ordered = std::get_if<command::PrintRequest>(&parsed);
  if (!ordered) return QString::fromUtf8("復習プリントを作れませんでした。");
  command::PrintRequest request = *ordered;
  // The facts are added after parsing, so the sheet holds exactly the facts passed in, and
  // factsDue counts them: 12 due facts give factsDue 12.
  for (const records::NotebookFact& fact : due)
    request.order.facts.push_back(records::factProblem(fact.dividend, fact.divisor));
  request.order.factsDue = static_cast<std::int32_t>(due.size());
  std::ostringstream out, err;
  // Any result other than Printed becomes a message carrying the command's error stream, trimmed
  // of trailing whitespace.
  if (command::printSheet(request, out, err) != command::Printed)
    return QString::fromUtf8("復習プリントを作れませんでした: %1")
        .arg(QString::fromStdString(err.str()).trimmed());
  return QString::fromUtf8("きょうの復習プリント（%1問）を %2 に保存しました。")
      .arg(due.size())
      .arg(QDir::toNativeSeparators(path));
}

// New login cards for the class, after the teacher has read that the old
// ones stop working: to a PDF file or a printer, as drimo-worksheet
// login-cards makes them. What became of them, for the status line.
QString printClassCards(QWidget* parent, const std::string& className, std::size_t pupils) {
  const QString title = QString::fromUtf8("ログインカードを印刷");
  // The box offers Cancel plus two accept-role buttons; the exec result is ignored and the clicked
  // button is compared instead, so Cancel or closing the box falls to the final else.
  QMessageBox ask(QMessageBox::Warning, title,
                  QString::fromStdString(command::reprintWarning(className, "", pupils)),
                  QMessageBox::Cancel, parent);
  ask.setInformativeText(
      QString::fromUtf8("新しいカードを配るまで、子どもたちはカードでログインできません。"));
  QPushButton* toPdf = ask.addButton(QString::fromUtf8("PDFに保存…"), QMessageBox::AcceptRole);
  QPushButton* toPrinter = ask.addButton(QString::fromUtf8("印刷…"), QMessageBox::AcceptRole);
  ask.setDefaultButton(QMessageBox::Cancel);
  ask.exec();

  command::CardsRequest request;
  request.className = className;
  // Set only after the teacher has seen the warning; every path that does not pick a destination
  // returns before the request is used.
  request.confirmed = true;
  QString done;
  if (ask.clickedButton() == toPdf) {
    const QString path = askPdfFile(
        parent, QString::fromUtf8("ログインカードをPDFに保存"),
        QDir(saveFolder()).filePath(QString::fromStdString(command::defaultCardsPdf(request))));
    if (path.isEmpty()) return {};
    request.destination = command::PdfFile{path.toStdString(), true};
    done = QString::fromUtf8("新しいログインカードを %1 に保存しました。")
               .arg(QDir::toNativeSeparators(path));
  } else if (ask.clickedButton() == toPrinter) {
    // Checked first, so the list dialog never opens empty.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty()) {
      QMessageBox::information(parent, title,
                               QString::fromUtf8("プリンタがありません。PDFに保存してください。"));
      return {};
    }
    bool chosen = false;
    // indexOf gives -1 when there is no default printer or it is not listed, and the max turns
    // that into the first entry; the list is not editable, so only a listed queue can be chosen.
    const QString queue = QInputDialog::getItem(
        parent, title, QString::fromUtf8("プリンタ:"), printers,
        std::max<int>(0, static_cast<int>(printers.indexOf(QPrinterInfo::defaultPrinterName()))),
        false, &chosen);
    if (!chosen) return {};
    request.destination = command::PrinterQueue{queue.toStdString()};
    done = QString::fromUtf8("新しいログインカードを %1 で印刷しました。").arg(queue);
  } else {
    return {};
  }

  // The wait cursor covers the blocking print call and is restored before any message box opens.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::ostringstream out, err;
  const int printed = command::printLoginCards(request, out, err, nullptr);
  QApplication::restoreOverrideCursor();
  // The success text was built before printing and is returned only when the command reports
  // Printed.
  if (printed == command::Printed) return done;
  QMessageBox::warning(parent, title, QString::fromStdString(err.str()).trimmed());
  return QString::fromUtf8("ログインカードを印刷できませんでした。");
}

}  // namespace

// Both pages are created without a parent and are owned by the tab widget once addTab adds them;
// the title, font and size are taken from the sheet page after it is built.
TeacherWindow::TeacherWindow(const std::string& recordFile, QWidget* parent)
    : QTabWidget(parent), sheets_(new SheetWindow), records_(new RecordsPage(recordFile)) {
  setObjectName("teacherWindow");
  setWindowTitle(sheets_->windowTitle());
  setFont(sheets_->font());
  addTab(sheets_, QString::fromUtf8("プリント"));
  addTab(records_, QString::fromUtf8("きろく"));
  // The callback captures the window and hands it the records page it belongs to.
  records_->makeReviewSheet = [this](const std::vector<records::NotebookFact>& due) {
    return saveReviewSheet(*records_, due);
  };
  // A computer that names a school server also offers its class.
  if (serverConfigured()) {
    auto* classView = new ClassView(openConfiguredServer);
    classView->printCards = [this](const std::string& className, std::size_t pupils) {
      return printClassCards(this, className, pupils);
    };
    records_->addClassView(classView);
  }
  setDocumentMode(true);
  // The title names the page on show: "ドリモ プリント", "ドリモ きろく".
  connect(this, &QTabWidget::currentChanged, this,
          [this](int index) { setWindowTitle(QString::fromUtf8("ドリモ ") + tabText(index)); });
  resize(sheets_->size());
}

int runTeacherWindow(NotebookReader readNotebook) {
  TeacherWindow window;
  // Set before rememberLastSheet, so the reader is in place when the remembered sheet is shown.
  window.sheets()->readNotebook = std::move(readNotebook);
  window.sheets()->rememberLastSheet();
  window.show();
  // The window lives on the stack and stays open until the event loop returns.
  return QApplication::exec();
}

}  // namespace qtui
