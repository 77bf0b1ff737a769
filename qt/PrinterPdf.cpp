#include "qt/PrinterPdf.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace qtui {
namespace {

constexpr int DotsPerInch = 600;
constexpr double BorderMillimetres = 5.0;

std::unique_ptr<QPrinter> pdfPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(DotsPerInch);
  printer->setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), QPageLayout::Portrait,
      QMarginsF(BorderMillimetres, BorderMillimetres, BorderMillimetres, BorderMillimetres),
      QPageLayout::Millimeter));
  return printer;
}

}  // namespace

PdfPrinter::PdfPrinter(std::function<std::string(int job)> fileForJob)
    : PrinterBackend(pdfPrinter), fileForJob_(std::move(fileForJob)) {}

void PdfPrinter::prepareJob() {
  current_ = fileForJob_(++jobs_);
  printer().setOutputFileName(QString::fromStdString(current_));
}

std::string PdfPrinter::cannotStartMessage() const {
  return "PDF ファイル「" + current_ + "」に書き込めませんでした。";
}

void PdfPrinter::jobEnded() { written_.push_back(current_); }

// A dropped job leaves no half-written file behind.
void PdfPrinter::jobAborted() { QFile::remove(QString::fromStdString(current_)); }

}  // namespace qtui
