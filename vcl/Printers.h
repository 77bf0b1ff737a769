// The current printer: page size, print jobs of one page, and the page's
// canvas. The canvas and its font belong to the printer and keep their state
// from one job to the next. A backend does the real printing (a system
// printer, a PDF file, or a recorder in tests); without one there is no
// printer and every call raises EPrinter.
#pragma once

#include <string>

#include "vcl/Canvas.h"
#include "vcl/Exceptions.h"

namespace vcl {

class TPrinterBackend {
 public:
  virtual ~TPrinterBackend() = default;
  // The printable area in device pixels and the vertical resolution; each
  // raises EPrinter when the printer is not there.
  virtual int pageWidth() = 0;
  virtual int pageHeight() = 0;
  virtual int pixelsPerInchY() = 0;
  // The title of the job about to begin, for the queue and for naming.
  virtual void setTitle(const std::string& /*title*/) {}
  // Starts a job and its page; returns the surface to draw on.
  virtual TCanvasBackend& beginDoc() = 0;
  // Ends the page and the job and hands it to the printer.
  virtual void endDoc() = 0;
  // Drops a started job.
  virtual void abortDoc() = 0;
};

class TPrinter {
 public:
  TCanvas Canvas;
  // The next job's name in the print queue.
  std::string Title;

  void SetBackend(TPrinterBackend* backend);
  TPrinterBackend* Backend() const { return backend_; }

  int PageWidth();
  int PageHeight();
  bool Printing() const { return printing_; }
  void BeginDoc();
  void EndDoc();
  void Abort();

 private:
  TPrinterBackend& backend();

  TPrinterBackend* backend_ = nullptr;
  bool printing_ = false;
};

// One print job for the length of a scope: begun on construction, handed to
// the printer by End(), dropped if the scope is left without it (an error
// half-way), so a failed job never blocks the next one.
class TPrintJob {
 public:
  explicit TPrintJob(TPrinter& printer) : printer_(printer) { printer_.BeginDoc(); }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;
  ~TPrintJob() {
    if (!ended_) printer_.Abort();
  }
  void End() {
    ended_ = true;
    printer_.EndDoc();
  }

 private:
  TPrinter& printer_;
  bool ended_ = false;
};

}  // namespace vcl
