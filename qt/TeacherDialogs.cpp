/*
 * Holds the helpers the teachers' window shares: its font, the folder a save dialog opens in, a
 * PDF save dialog, and a non-blocking error box that replaces any box still open.
 */
#include "qt/TeacherDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "qt/FontSubstitutes.h"
#include "vcl/FontNames.h"

namespace qtui {

QFont teacherFont() {
  installFontSubstitutes();
  QFont font(QString::fromUtf8(vcl::FontPGothic));
  font.setPointSizeF(10.5);
  return font;
}

QString saveFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when Qt reports no documents location or the path is not an
  // existing folder.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString askPdfFile(QWidget* parent, const QString& title, const QString& suggestedPath) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QString::fromUtf8("PDF (*.pdf)"));
  dialog.setDefaultSuffix("pdf");
  dialog.selectFile(suggestedPath);
  // A cancelled dialog, or one that returns no file, gives an empty string, which callers take as
  // "do not write".
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().front()
             : QString();
}

void showErrorBox(QPointer<QMessageBox>& box, QWidget* parent, const QString& title,
                  const QString& message, const QString& detail) {
  // Closing the old box deletes it through WA_DeleteOnClose, and the QPointer then turns null by
  // itself.
  if (box) box->close();
  box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
  box->setObjectName("error");
  box->setAccessibleName(QString::fromUtf8("エラー"));
  if (!detail.isEmpty()) box->setDetailedText(detail);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // open() shows the box window-modal and returns at once, so the caller is not blocked.
  box->open();
}

}  // namespace qtui
