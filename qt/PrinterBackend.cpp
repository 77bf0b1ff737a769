#include "qt/PrinterBackend.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <cstring>

#include "files/MemoryFile.h"
#include "files/Printable.h"
#include "files/WholeFile.h"
#include "qt/CanvasPainting.h"
#include "qt/FontSubstitutes.h"
#include "qt/PictureCache.h"
#include "qt/WriteFailure.h"

namespace qtui {

// The open job's page: the canvas operations on the job's painter.
class PrinterBackend::Page : public vcl::TCanvasBackend {
 public:
  explicit Page(QPainter& painter) : painter_(painter) {}

  void rectangle(const vcl::TCanvas& c, int left, int top, int right, int bottom) override {
    paintRectangle(painter_, c, left, top, right, bottom);
  }
  void textOut(const vcl::TCanvas& c, int x, int y, const std::string& text) override {
    paintText(painter_, c, x, y, text);
  }
  void draw(const vcl::TCanvas& /*c*/, int x, int y, const vcl::TPicture& picture) override {
    paintPicture(painter_, pictures_, x, y, picture);
  }
  void line(const vcl::TCanvas& c, int x1, int y1, int x2, int y2) override {
    paintLine(painter_, c, x1, y1, x2, y2);
  }

 private:
  QPainter& painter_;
  PictureCache pictures_;
};

// A PDF job's output: the toolkit writes the file without telling of a
// failed write, so it writes into memory and the file is written whole at the
// end of the job, or not at all.
struct PrinterBackend::PdfInMemory {
  QString file;  // the file the printer was given
  files::MemoryFile memory;
};

struct PrinterBackend::Impl {
  explicit Impl(std::function<std::unique_ptr<QPrinter>()> make)
      : makePrinter(std::move(make)), page(painter) {}
  std::function<std::unique_ptr<QPrinter>()> makePrinter;
  std::unique_ptr<QPrinter> owned;
  QPrinter* printer = nullptr;
  QPainter painter;
  Page page;
  std::unique_ptr<PdfInMemory> pdf;
};

PrinterBackend::PrinterBackend(std::function<std::unique_ptr<QPrinter>()> makePrinter)
    : impl_(std::make_unique<Impl>(std::move(makePrinter))) {
  installFontSubstitutes();
}

PrinterBackend::PrinterBackend(QPrinter& borrowed) : impl_(std::make_unique<Impl>(nullptr)) {
  impl_->printer = &borrowed;
  installFontSubstitutes();
}

PrinterBackend::~PrinterBackend() {
  if (impl_->painter.isActive()) abortDoc();
}

QPrinter& PrinterBackend::printer() {
  if (!impl_->printer) {
    impl_->owned = impl_->makePrinter();
    impl_->printer = impl_->owned.get();
  }
  return *impl_->printer;
}

// The standard size of those measures, so that a printer finds its tray.
QPageSize pageSizeOf(Paper paper) {
  const vcl::PaperSize& size = vcl::paperSize(paper);
  return QPageSize(QPageSize::id(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter));
}

void PrinterBackend::setPaper(Paper paper) {
  paper_ = paper;
  keepChosenPaper();
}

void PrinterBackend::keepChosenPaper() {
  if (!paper_) return;
  printer().setPageSize(pageSizeOf(*paper_));
  printer().setResolution(DotsPerInch);
}

int PrinterBackend::pageWidth() {
  checkReady();
  return printer().width();
}

int PrinterBackend::pageHeight() {
  checkReady();
  return printer().height();
}

int PrinterBackend::pixelsPerInchY() {
  checkReady();
  return printer().logicalDpiY();
}

std::string PrinterBackend::cannotStartMessage() const {
  return "印刷を始められませんでした。プリンタの電源とつながりを確かめてください。";
}

void PrinterBackend::setTitle(const std::string& title) { title_ = title; }

vcl::TCanvasBackend& PrinterBackend::beginDoc() {
  checkReady();
  if (oneDocument_ && impl_->painter.isActive()) {
    if (!printer().newPage()) throw vcl::EPrinter(cannotStartMessage());
    return impl_->page;
  }
  prepareJob();
  printer().setDocName(QString::fromStdString(title_));
  capturePdf();
  if (!impl_->painter.begin(&printer())) {
    endCapture(false);
    throw vcl::EPrinter(cannotStartMessage());
  }
  return impl_->page;
}

void PrinterBackend::endDoc() {
  if (oneDocument_) return;  // the page stays in the open document
  finishDocument();
}

void PrinterBackend::abortDoc() {
  // A bound document is dropped whole: its pages make one sheet set.
  printer().abort();
  if (impl_->painter.isActive()) impl_->painter.end();
  endCapture(false);
  jobAborted();
}

void PrinterBackend::finishDocument() {
  if (!impl_->painter.isActive()) return;
  if (!impl_->painter.end()) {
    endCapture(false);
    throw vcl::EPrinter("印刷を終えられませんでした。プリンタを確かめてください。");
  }
  endCapture(true);
  jobEnded();
}

void PrinterBackend::dropDocument() {
  if (!impl_->painter.isActive()) return;
  abortDoc();
}

void PrinterBackend::capturePdf() {
  QPrinter& p = printer();
  if (p.outputFormat() != QPrinter::PdfFormat || p.outputFileName().isEmpty()) return;
  impl_->pdf = std::make_unique<PdfInMemory>();
  impl_->pdf->file = p.outputFileName();
  if (impl_->pdf->memory.path().empty()) throw vcl::EPrinter(cannotStartMessage());
  p.setOutputFileName(QString::fromStdString(impl_->pdf->memory.path()));
}

// The printer gets its file name back, and a finished job's PDF goes on.
void PrinterBackend::endCapture(bool delivered) {
  if (!impl_->pdf) return;
  const std::unique_ptr<PdfInMemory> pdf = std::move(impl_->pdf);
  printer().setOutputFileName(pdf->file);
  if (!delivered) return;
  const std::string file = pdf->file.toStdString();
  std::optional<std::string> bytes = pdf->memory.contents();
  // A complete PDF ends with its end-of-file mark.
  if (!bytes || bytes->rfind("%%EOF") == std::string::npos) {
    files::WriteResult failure;
    failure.error = pdf->memory.atSizeLimit() ? EFBIG : ENOMEM;
    failure.cause = std::strerror(failure.error);
    throw vcl::EPrinter("PDF を作れませんでした。" + writeFailureText(failure) + "（" +
                        failure.cause + "）");
  }
  deliverPdf(file, std::move(*bytes));
}

void PrinterBackend::deliverPdf(const std::string& file, std::string pdf) {
  const files::WriteResult written = files::writeWhole(file, pdf);
  if (written) return;
  throw vcl::EPrinter("PDF ファイル「" + files::printable(file) + "」に書き込めませんでした。" +
                      writeFailureText(written));
}

}  // namespace qtui
