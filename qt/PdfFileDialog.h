// Asking a teacher where a PDF goes: one save dialog for every page of the
// teachers' window, opening in a folder that exists.
#pragma once

#include <QString>

class QWidget;

namespace qtui {

// The folder a save dialog opens in: the documents folder when there is
// one, else the home folder.
QString saveFolder();

// Asks for the PDF file to write, proposing `suggestedPath`; empty when the
// teacher cancels.
QString askPdfFile(QWidget* parent, const QString& title, const QString& suggestedPath);

}  // namespace qtui
