/*
 * Stands in for a printer that can be made to fail on demand. Asking for the page size throws
 * EPrinter under Fail::AtPageSize, and beginDoc throws under Fail::AtBeginDoc. Otherwise beginDoc
 * opens a job and hands out the one reused Page, reset with a fresh op budget, the recording
 * switch and a pointer to OpsDrawn. Each drawing call on that Page goes through spend before it
 * reaches the recorder. endDoc and abortDoc close the open job and count it.
 */
#include "fuzz/TestPrinter.h"

#include <stdexcept>

namespace fuzz {

int TestPrinter::pageWidth() {
  if (FailMode == Fail::AtPageSize) throw vcl::EPrinter("test printer: no page size");
  return Width;
}

int TestPrinter::pageHeight() {
  if (FailMode == Fail::AtPageSize) throw vcl::EPrinter("test printer: no page size");
  return Height;
}

int TestPrinter::pixelsPerInchY() { return Ppi; }

vcl::TCanvasBackend& TestPrinter::beginDoc() {
  if (FailMode == Fail::AtBeginDoc) throw vcl::EPrinter("test printer: cannot start a job");
  // A second job while one is open would mean the printer object lost track.
  if (open_) throw std::logic_error("test printer: job begun while another is open");
  open_ = true;
  // Clearing here means LastPage only ever holds the most recent job's operations.
  page_.recorder.ops.clear();
  // With AfterOps and OpsBeforeFailure = 2, ops one and two succeed (budget 2→1→0) and the third
  // throws. A budget of 0 fails on the first op.
  page_.budget = FailMode == Fail::AfterOps ? OpsBeforeFailure : -1;
  page_.record = RecordPages;
  page_.drawn = &OpsDrawn;
  return page_;
}

void TestPrinter::endDoc() {
  if (!open_) throw std::logic_error("test printer: job ended that was not begun");
  open_ = false;
  ++CompletedJobs;
}

void TestPrinter::abortDoc() {
  if (!open_) throw std::logic_error("test printer: job aborted that was not begun");
  open_ = false;
  ++AbortedJobs;
}

// The counter is bumped before the budget check, so the op that throws is still counted in
// OpsDrawn. A negative budget never fails.
void TestPrinter::Page::spend() {
  ++*drawn;
  if (budget < 0) return;
  if (budget == 0) throw vcl::EPrinter("test printer: failed in the middle of the page");
  --budget;
}

void TestPrinter::Page::rectangle(const vcl::TCanvas& c, int l, int t, int r, int b) {
  spend();
  if (record) recorder.rectangle(c, l, t, r, b);
}

void TestPrinter::Page::textOut(const vcl::TCanvas& c, int x, int y, const std::string& text) {
  spend();
  if (record) recorder.textOut(c, x, y, text);
}

void TestPrinter::Page::draw(const vcl::TCanvas& c, int x, int y, const vcl::TPicture& picture) {
  spend();
  if (record) recorder.draw(c, x, y, picture);
}

void TestPrinter::Page::line(const vcl::TCanvas& c, int x1, int y1, int x2, int y2) {
  spend();
  if (record) recorder.line(c, x1, y1, x2, y2);
}

}  // namespace fuzz
