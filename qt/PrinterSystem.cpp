#include "qt/PrinterSystem.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qtui {

SystemPrinter::SystemPrinter()
    : PrinterBackend([] { return std::make_unique<QPrinter>(QPrinter::HighResolution); }) {}

void SystemPrinter::checkReady() {
  QPrinter& p = printer();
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
    if (p.isValid()) return;
  }
  throw vcl::EPrinter(
      "プリンタが見つかりません。プリンタがつながっていて、電源が入っているかを確かめてください。");
}

bool SystemPrinter::runSetupDialog(QWidget* parent) {
  QPrintDialog dialog(&printer(), parent ? parent : QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qtui
