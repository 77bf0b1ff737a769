/*
 * Passes printing calls to the backend and, between BeginDoc and EndDoc or Abort, points Canvas at
 * the surface the backend returned.
 */
#include "vcl/Printers.h"

namespace vcl {

void TPrinter::SetBackend(TPrinterBackend* backend) {
  // A job still open on the old backend is dropped there before the switch.
  if (printing_) Abort();
  backend_ = backend;
}

TPrinterBackend& TPrinter::backend() {
  if (!backend_) throw EPrinter("プリンタがありません。プリンタを設定してください。");
  return *backend_;
}

int TPrinter::PageWidth() { return backend().pageWidth(); }

int TPrinter::PageHeight() { return backend().pageHeight(); }

void TPrinter::BeginDoc() {
  if (printing_) throw EPrinter("印刷中です。");
  TPrinterBackend& b = backend();
  const int ppi = b.pixelsPerInchY();
  b.setTitle(Title);
  TCanvasBackend& surface = b.beginDoc();
  // Set only after beginDoc returns, so a beginDoc that throws leaves no job to end or abort.
  printing_ = true;
  Canvas.Font.SetPixelsPerInch(ppi);
  Canvas.SetBackend(&surface);
  Canvas.MoveTo(0, 0);
}

void TPrinter::EndDoc() {
  if (!printing_) throw EPrinter("印刷中ではありません。");
  printing_ = false;
  Canvas.SetBackend(nullptr);
  backend().endDoc();
}

void TPrinter::Abort() {
  if (!printing_) return;
  printing_ = false;
  Canvas.SetBackend(nullptr);
  // Uses backend_ directly rather than backend(), so Abort never throws for a missing backend.
  if (backend_) backend_->abortDoc();
}

}  // namespace vcl
