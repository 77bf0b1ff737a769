#include "qt/PrinterSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "files/Printable.h"

namespace qtui {

SystemPrinter::SystemPrinter()
    : PrinterBackend([] { return std::make_unique<QPrinter>(QPrinter::HighResolution); }) {}

void SystemPrinter::useQueue(const std::string& name) {
  queue_ = name;
  printer().setOutputFormat(QPrinter::NativeFormat);
  printer().setPrinterName(QString::fromStdString(name));
  keepChosenPaper();
}

void SystemPrinter::checkReady() {
  QPrinter& p = printer();
  if (!queue_.empty()) {
    if (!QPrinterInfo::printerInfo(QString::fromStdString(queue_)).isNull()) return;
    // No printer at all usually means no print server to ask.
    throw vcl::EPrinter("プリンタ「" + files::printable(queue_) + "」が見つかりません。" +
                        (QPrinterInfo::availablePrinters().isEmpty()
                             ? "印刷サーバ（CUPS）が動いているかを確かめてください。"
                             : ""));
  }
  if (p.outputFormat() == QPrinter::PdfFormat) {
    if (!p.outputFileName().isEmpty()) return;  // "print to file" from the dialog
  } else if (!QPrinterInfo::printerInfo(p.printerName()).isNull()) {
    return;
  }
  // Nothing chosen yet, or the chosen printer has gone: a printer installed
  // since start-up becomes the default.
  const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
  if (!fallback.isNull()) {
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(fallback.printerName());
    keepChosenPaper();
    if (p.isValid()) return;
  }
  throw vcl::EPrinter(
      "プリンタが見つかりません。プリンタがつながっていて、電源が入っているかを確かめてください。");
}

// Printed to a file, each job goes to a file of its own beside the chosen
// one, named by the job ("sheet-問題.pdf", "sheet-答え.pdf"): one file for
// both would keep only the last job. One job is the file chosen.
void SystemPrinter::prepareJob() {
  QPrinter& p = printer();
  if (p.outputFormat() != QPrinter::PdfFormat || jobTitle().empty() || oneJob_) return;
  if (chosenFile_.isEmpty()) chosenFile_ = p.outputFileName();
  const QFileInfo chosen(chosenFile_);
  const QString suffix = chosen.suffix().isEmpty() ? QString() : "." + chosen.suffix();
  p.setOutputFileName(chosen.dir().filePath(chosen.completeBaseName() + "-" +
                                            QString::fromStdString(jobTitle()) + suffix));
}

bool SystemPrinter::runSetupDialog(QWidget* parent) {
  QPrinter& p = printer();
  if (!chosenFile_.isEmpty()) p.setOutputFileName(chosenFile_);
  QPrintDialog dialog(&p, parent ? parent : QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  chosenFile_ = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
  if (confirmed) queue_.clear();
  return confirmed;
}

}  // namespace qtui
