// What every page of the teachers' window shares: its font, where a PDF
// goes (opening in a folder that exists) and what went wrong.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace qtui {

// The teachers' window's font: the Japanese UI gothic, so digits and kana
// of one line come from one face.
QFont teacherFont();

// The folder a save dialog opens in: the documents folder when there is
// one, else the home folder.
QString saveFolder();

// Asks for the PDF file to write, proposing `suggestedPath`; empty when the
// teacher cancels.
QString askPdfFile(QWidget* parent, const QString& title, const QString& suggestedPath);

// Shows one error over `parent`, replacing the box in `box` if one is open,
// without waiting for it; `detail` (the system's words) goes behind its
// details button.
void showErrorBox(QPointer<QMessageBox>& box, QWidget* parent, const QString& title,
                  const QString& message, const QString& detail);

}  // namespace qtui
