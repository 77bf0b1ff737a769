/*
 * Gives each print job either a PDF file of its own or a page in one PDF kept in memory. Every
 * QPrinter the backend asks for comes from pdfPrinter(), already laid out by setPdfPage(). Before
 * each job, PdfPrinter::prepareJob() counts the job and points the printer at the file fileForJob_
 * names. jobEnded() then adds that name to written_. PdfBook binds its jobs into one document and
 * keeps the PDF bytes that deliverPdf() hands it, not a file.
 */
#include "qt/PrinterPdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "files/Printable.h"

namespace qtui {
namespace {

constexpr double BorderMillimetres = 5.0;

// The factory lambda given to PrinterBackend calls this, so every printer it builds starts as a
// high-resolution PDF writer on the shared page.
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

// The printer still needs a file name to write a PDF at all; it is never
// written to.
PdfBook::PdfBook(Paper paper) : PdfPrinter([](int) { return "sheets.pdf"; }, paper) {
  bindJobsIntoOneDocument();
}

std::string PdfBook::cannotStartMessage() const { return "PDF を作れませんでした。"; }

// The file name is ignored: the bytes stay in document_ until the caller writes them.
void PdfBook::deliverPdf(const std::string& /*file*/, std::string pdf) {
  document_ = std::move(pdf);
}

void PdfPrinter::prepareJob() {
  // The count is incremented before use, so the first job gets fileForJob_(1); current_ stays set
  // afterwards for cannotStartMessage() and jobEnded().
  current_ = fileForJob_(++jobs_);
  printer().setOutputFileName(QString::fromStdString(current_));
}

std::string PdfPrinter::cannotStartMessage() const {
  return "PDF ファイル「" + files::printable(current_) + "」に書き込めませんでした。";
}

// Only jobs that reach their end are listed, so a job that fails to start adds no name.
void PdfPrinter::jobEnded() { written_.push_back(current_); }

}  // namespace qtui
