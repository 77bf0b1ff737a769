#include "qt/PrinterPdf.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace qtui {
namespace {

constexpr double BorderMillimetres = 5.0;

std::unique_ptr<QPrinter> pdfPrinter(Paper paper) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  setPdfPage(*printer, paper);
  return printer;
}

}  // namespace

void setPdfPage(QPrinter& printer, Paper paper) {
  printer.setResolution(DotsPerInch);
  printer.setPageLayout(QPageLayout(
      pageSizeOf(paper), QPageLayout::Portrait,
      QMarginsF(BorderMillimetres, BorderMillimetres, BorderMillimetres, BorderMillimetres),
      QPageLayout::Millimeter));
}

PdfPrinter::PdfPrinter(std::function<std::string(int job)> fileForJob, Paper paper)
    : PrinterBackend([paper] { return pdfPrinter(paper); }), fileForJob_(std::move(fileForJob)) {}

PdfBook::PdfBook(const std::string& file, Paper paper)
    : PdfPrinter([file](int) { return file; }, paper) {
  bindJobsIntoOneDocument();
}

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
