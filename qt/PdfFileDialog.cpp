/*
 * Offers one save dialog for PDF files. saveFolder takes the documents location only when it
 * exists as a folder, and falls back to the home folder otherwise.
 */
#include "qt/PdfFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace qtui {

QString saveFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString askPdfFile(QWidget* parent, const QString& title, const QString& suggestedPath) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QString::fromUtf8("PDF (*.pdf)"));
  // A name typed without an extension gets .pdf appended.
  dialog.setDefaultSuffix("pdf");
  dialog.selectFile(suggestedPath);
  // Empty when the dialog is cancelled or returns no file.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().front()
             : QString();
}

}  // namespace qtui
