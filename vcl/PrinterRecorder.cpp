/*
 * Implements the recording printer. beginDoc appends an Open job and returns the one shared
 * surface, endDoc and abortDoc change the last job's state, and every drawing call on the surface
 * reaches the page through openJob, so drawing with no open job throws EPrinter. Failures come
 * from the public settings, checked as each call arrives.
 */
#include "vcl/PrinterRecorder.h"

namespace vcl {

std::vector<const TPrinterRecorder::Job*> TPrinterRecorder::endedJobs() const {
  std::vector<const Job*> ended;
  for (const Job& job : jobs)
    if (job.state == Job::State::Ended) ended.push_back(&job);
  return ended;
}

int TPrinterRecorder::pageWidth() {
  if (FailPageSize) throw EPrinter("プリンタから用紙の大きさを読めませんでした。");
  return PageWidthPx;
}

int TPrinterRecorder::pageHeight() {
  if (FailPageSize) throw EPrinter("プリンタから用紙の大きさを読めませんでした。");
  return PageHeightPx;
}

int TPrinterRecorder::pixelsPerInchY() { return PixelsPerInchYPx; }

TCanvasBackend& TPrinterRecorder::beginDoc() {
  // The attempt is counted even when it fails, so FailBeginDocAt = 1 fails only the second call
  // and later calls start jobs again.
  const int attempt = beginAttempts++;
  if (attempt == FailBeginDocAt) throw EPrinter("印刷を始められませんでした。");
  jobs.emplace_back();
  return surface_;
}

void TPrinterRecorder::endDoc() { openJob().state = Job::State::Ended; }

void TPrinterRecorder::abortDoc() {
  // Only an Open last job is aborted; otherwise nothing changes, so this may follow a failed
  // beginDoc or an endDoc.
  if (!jobs.empty() && jobs.back().state == Job::State::Open)
    jobs.back().state = Job::State::Aborted;
}

TPrinterRecorder::Job& TPrinterRecorder::openJob() {
  if (jobs.empty() || jobs.back().state != Job::State::Open)
    throw EPrinter("印刷中ではありません。");
  return jobs.back();
}

TCanvasRecorder& TPrinterRecorder::Surface::page() {
  TCanvasRecorder& page = owner_.openJob().page;
  // With FailAfterOps = 3 the first three operations reach the recorder and the fourth, and each
  // one after, throws before recording anything.
  if (owner_.FailAfterOps >= 0 && static_cast<int>(page.ops.size()) >= owner_.FailAfterOps)
    throw EPrinter("印刷の途中でプリンタが止まりました。");
  return page;
}

void TPrinterRecorder::Surface::rectangle(const TCanvas& c, int left, int top, int right,
                                          int bottom) {
  page().rectangle(c, left, top, right, bottom);
}

void TPrinterRecorder::Surface::textOut(const TCanvas& c, int x, int y, const std::string& text) {
  page().textOut(c, x, y, text);
}

void TPrinterRecorder::Surface::draw(const TCanvas& c, int x, int y, const TPicture& picture) {
  page().draw(c, x, y, picture);
}

void TPrinterRecorder::Surface::line(const TCanvas& c, int x1, int y1, int x2, int y2) {
  page().line(c, x1, y1, x2, y2);
}

}  // namespace vcl
