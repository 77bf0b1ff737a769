// A printer for the event fuzzer: records the page of each job, or fails
// where it is told to (at the start of a job, when asked for the page size,
// or after a number of drawing operations on the page). It keeps only the
// last job's page, so a long run stays small.
#pragma once

#include <cstdint>
#include <memory>

#include "vcl/CanvasRecorder.h"
#include "vcl/Printers.h"

namespace fuzz {

class TestPrinter : public vcl::TPrinterBackend {
 public:
  enum class Fail { Never, AtBeginDoc, AtPageSize, AfterOps };

  int Width = 4800;
  int Height = 6800;
  int Ppi = 600;
  Fail FailMode = Fail::Never;
  std::int64_t OpsBeforeFailure = 0;

  // Off: pages are drawn and counted but not kept (long fuzz runs).
  bool RecordPages = true;
  std::int64_t OpsDrawn = 0;

  int CompletedJobs = 0;
  int AbortedJobs = 0;
  const vcl::TCanvasRecorder& LastPage() const { return page_.recorder; }

  int pageWidth() override;
  int pageHeight() override;
  int pixelsPerInchY() override;
  vcl::TCanvasBackend& beginDoc() override;
  void endDoc() override;
  void abortDoc() override;

 private:
  // Forwards to the recorder and raises EPrinter once the budget is spent.
  struct Page : vcl::TCanvasBackend {
    vcl::TCanvasRecorder recorder;
    std::int64_t budget = -1;  // −1: no failure
    bool record = true;
    std::int64_t* drawn = nullptr;
    void spend();
    void rectangle(const vcl::TCanvas& c, int l, int t, int r, int b) override;
    void textOut(const vcl::TCanvas& c, int x, int y, const std::string& text) override;
    void draw(const vcl::TCanvas& c, int x, int y, const vcl::TPicture& picture) override;
    void line(const vcl::TCanvas& c, int x1, int y1, int x2, int y2) override;
  };
  Page page_;
  bool open_ = false;
};

}  // namespace fuzz
