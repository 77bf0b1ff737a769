// PDF output in place of a printer: every job becomes a file of its own, an
// A4 page at 600 dots per inch with the unprintable border of an ordinary
// laser printer, so the sheets come out as they would on paper. Each file is
// written whole when its job ends, or not at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qt/PrinterBackend.h"

namespace qtui {

// The page every PDF sheet is laid out on: the paper at DotsPerInch with the
// border of an ordinary laser printer. The print preview uses it too, so a
// preview is the PDF's page.
void setPdfPage(QPrinter& printer, Paper paper);

class PdfPrinter : public PrinterBackend {
 public:
  // Job n (from 1) is written to fileForJob(n).
  explicit PdfPrinter(std::function<std::string(int job)> fileForJob, Paper paper = Paper::A4);

  // The files of the jobs that ended, in order.
  const std::vector<std::string>& writtenFiles() const { return written_; }

 protected:
  void checkReady() override {}
  void prepareJob() override;
  std::string cannotStartMessage() const override;
  void jobEnded() override;

 private:
  std::function<std::string(int)> fileForJob_;
  int jobs_ = 0;
  std::string current_;
  std::vector<std::string> written_;
};

// PDF output of one sheet set, kept in memory for the caller to write: every
// job is the next page of one document, the question sheet first, the answer
// sheet second. The document is complete when finish() returns; a job that
// fails, or drop(), leaves none.
class PdfBook : public PdfPrinter {
 public:
  explicit PdfBook(Paper paper);
  void finish() { finishDocument(); }
  void drop() { dropDocument(); }
  // The finished document; empty until finish() has returned.
  const std::string& document() const { return document_; }

 protected:
  std::string cannotStartMessage() const override;
  void deliverPdf(const std::string& file, std::string pdf) override;

 private:
  std::string document_;
};

}  // namespace qtui
