// Printing through a QPrinter: the page size and resolution come from it,
// each job is one QPainter session on it (one page), and the canvas
// operations are painted exactly as on the window. The system printer and
// PDF output differ only in what they print on and how they name it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vcl/Paper.h"
#include "vcl/Printers.h"

class QPrinter;
class QPageSize;

namespace qtui {

using vcl::Paper;

// The page size of a paper, as Qt names it.
QPageSize pageSizeOf(Paper paper);

// The resolution sheets are laid out for, as on a typical office printer.
inline constexpr int DotsPerInch = 600;

class PrinterBackend : public vcl::TPrinterBackend {
 public:
  ~PrinterBackend() override;
  PrinterBackend(const PrinterBackend&) = delete;
  PrinterBackend& operator=(const PrinterBackend&) = delete;

  int pageWidth() override;
  int pageHeight() override;
  int pixelsPerInchY() override;
  void setTitle(const std::string& title) override;
  vcl::TCanvasBackend& beginDoc() override;
  void endDoc() override;
  void abortDoc() override;

  QPrinter& printer();
  // The paper size, at DotsPerInch; counts from the next layout on, also
  // on a printer chosen later.
  void setPaper(Paper paper);

 protected:
  // The printer is made at its first use, not at start-up: opening the
  // system's printing costs time a pupil would wait for.
  explicit PrinterBackend(std::function<std::unique_ptr<QPrinter>()> makePrinter);
  // Prints on a printer that someone else owns and keeps open, such as the
  // print preview's.
  explicit PrinterBackend(QPrinter& borrowed);

  // From here on every job is the next page of one document, which
  // finishDocument() closes; until then it is one open painting session.
  void bindJobsIntoOneDocument() { oneDocument_ = true; }
  // Ends the document of bound jobs; raises vcl::EPrinter when it cannot.
  void finishDocument();
  // Drops the document of bound jobs, pages already ended included.
  void dropDocument();

  const std::string& jobTitle() const { return title_; }
  // Sets the paper chosen with setPaper() again, after a change of printer
  // has brought that printer's own.
  void keepChosenPaper();

  // Raises vcl::EPrinter when there is nothing to print on.
  virtual void checkReady() = 0;
  // Runs before each job starts.
  virtual void prepareJob() {}
  // What the teacher reads when a job cannot start.
  virtual std::string cannotStartMessage() const;
  virtual void jobEnded() {}
  virtual void jobAborted() {}
  // A job's PDF, made in memory, arrives here when it ends; by default it is
  // written whole to the file the printer was given, and a failure raises
  // vcl::EPrinter naming the file and the cause.
  virtual void deliverPdf(const std::string& file, std::string pdf);

 private:
  class Page;
  struct Impl;
  struct PdfInMemory;
  void capturePdf();
  void endCapture(bool delivered);
  std::unique_ptr<Impl> impl_;
  std::string title_;
  std::optional<Paper> paper_;
  bool oneDocument_ = false;
};

}  // namespace qtui
