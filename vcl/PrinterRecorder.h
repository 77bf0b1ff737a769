// A printer that keeps every job it is given instead of printing: page size
// and resolution are settable, each job keeps its drawing operations, and it
// can be told to fail the way a real printer does (a job that cannot start,
// a page size that cannot be read, a page that breaks off half-way). Tests
// and the fuzzer print through it.
#pragma once

#include <deque>

#include "vcl/CanvasRecorder.h"
#include "vcl/Printers.h"

namespace vcl {

class TPrinterRecorder : public TPrinterBackend {
 public:
  struct Job {
    enum class State { Open, Ended, Aborted };
    TCanvasRecorder page;
    State state = State::Open;
  };

  int PageWidthPx = 4800;
  int PageHeightPx = 6800;
  int PixelsPerInchYPx = 600;

  // Failures to play: -1 never. FailBeginDocAt is the number (from 0) of the
  // first job that cannot start; FailAfterOps lets every job draw that many
  // operations and fails the next one.
  bool FailPageSize = false;
  int FailBeginDocAt = -1;
  int FailAfterOps = -1;

  // Every job begun, in order; a job that could not start is not here.
  std::deque<Job> jobs;
  int beginAttempts = 0;

  // The jobs handed to the printer.
  std::vector<const Job*> endedJobs() const;

  int pageWidth() override;
  int pageHeight() override;
  int pixelsPerInchY() override;
  TCanvasBackend& beginDoc() override;
  void endDoc() override;
  void abortDoc() override;

 private:
  // Passes drawing on to the open job's recorder until the planned failure.
  class Surface : public TCanvasBackend {
   public:
    explicit Surface(TPrinterRecorder& owner) : owner_(owner) {}
    void rectangle(const TCanvas& c, int left, int top, int right, int bottom) override;
    void textOut(const TCanvas& c, int x, int y, const std::string& text) override;
    void draw(const TCanvas& c, int x, int y, const TPicture& picture) override;
    void line(const TCanvas& c, int x1, int y1, int x2, int y2) override;

   private:
    TCanvasRecorder& page();
    TPrinterRecorder& owner_;
  };

  Job& openJob();

  Surface surface_{*this};
};

}  // namespace vcl
