#include "qt/teacherwindow/TeacherWindow.h"

#include <QApplication>

#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/RecordsPage.h"
#include "qt/sheetwindow/SheetWindow.h"
#include "qt/teacherwindow/RunTeacherWindow.h"

namespace qtui {

TeacherWindow::TeacherWindow(const std::string& recordFile, QWidget* parent)
    : QTabWidget(parent), sheets_(new SheetWindow), records_(new RecordsPage(recordFile)) {
  setObjectName("teacherWindow");
  setWindowTitle(sheets_->windowTitle());
  setFont(sheets_->font());
  addTab(sheets_, QString::fromUtf8("プリント"));
  addTab(records_, QString::fromUtf8("きろく"));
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
