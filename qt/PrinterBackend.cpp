#include "qt/PrinterBackend.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "qt/CanvasPainting.h"
#include "qt/FontSubstitutes.h"
#include "qt/PictureCache.h"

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

struct PrinterBackend::Impl {
  explicit Impl(std::function<std::unique_ptr<QPrinter>()> make)
      : makePrinter(std::move(make)), page(painter) {}
  std::function<std::unique_ptr<QPrinter>()> makePrinter;
  std::unique_ptr<QPrinter> owned;
  QPrinter* printer = nullptr;
  QPainter painter;
  Page page;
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
  if (!impl_->painter.begin(&printer())) throw vcl::EPrinter(cannotStartMessage());
  return impl_->page;
}

void PrinterBackend::endDoc() {
  if (oneDocument_) return;  // the page stays in the open document
  if (!impl_->painter.end())
    throw vcl::EPrinter("印刷を終えられませんでした。プリンタを確かめてください。");
  jobEnded();
}

void PrinterBackend::abortDoc() {
  // A bound document is dropped whole: its pages make one sheet set.
  printer().abort();
  if (impl_->painter.isActive()) impl_->painter.end();
  jobAborted();
}

void PrinterBackend::finishDocument() {
  if (!impl_->painter.isActive()) return;
  if (!impl_->painter.end())
    throw vcl::EPrinter("印刷を終えられませんでした。プリンタを確かめてください。");
  jobEnded();
}

void PrinterBackend::dropDocument() {
  if (!impl_->painter.isActive()) return;
  printer().abort();
  impl_->painter.end();
  jobAborted();
}

}  // namespace qtui
