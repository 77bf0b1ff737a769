/*
 * Routes print jobs by title. A job titled worksheet::AnswerSheetTitle goes to the answers printer
 * if one was given; otherwise its pages are recorded into kept_. Any other job passes straight to
 * the questions printer. setTitle must come before beginDoc, because the title decides where
 * beginDoc goes, and printKeptAnswers replays the recordings once the questions are done.
 */
#include "app/AnswerPages.h"

#include "worksheet/SheetPage.h"

namespace app {

void AnswerPages::setTitle(const std::string& title) {
  title_ = title;
  answerJob_ = title == worksheet::AnswerSheetTitle;
  if (!keeping()) target().setTitle(title);
}

vcl::TCanvasBackend& AnswerPages::beginDoc() {
  if (!keeping()) return target().beginDoc();
  // Each kept job gets its own recorder. The returned reference stays valid while later jobs are
  // added, because deque::emplace_back does not move existing elements.
  kept_.emplace_back();
  return kept_.back();
}

void AnswerPages::endDoc() {
  if (!keeping()) target().endDoc();
}

void AnswerPages::abortDoc() {
  // Drops the recorder that beginDoc just added, so an aborted answer job leaves nothing to
  // replay.
  if (keeping())
    kept_.pop_back();
  else
    target().abortDoc();
}

void AnswerPages::printKeptAnswers() {
  while (!kept_.empty()) {
    questions_.setTitle(worksheet::AnswerSheetTitle);
    vcl::TCanvasBackend& page = questions_.beginDoc();
    try {
      // Each recorded op is redrawn with a fresh canvas that carries only that op's pen colour,
      // brush colour and font.
      for (const vcl::TCanvasOp& op : kept_.front().ops) {
        vcl::TCanvas c;
        c.Pen.Color = op.penColor;
        c.Brush.Color = op.brushColor;
        c.Font = op.font;
        switch (op.kind) {
          case vcl::TCanvasOp::Kind::Rectangle:
            page.rectangle(c, op.x1, op.y1, op.x2, op.y2);
            break;
          case vcl::TCanvasOp::Kind::TextOut:
            page.textOut(c, op.x1, op.y1, op.text);
            break;
          case vcl::TCanvasOp::Kind::Draw:
            page.draw(c, op.x1, op.y1, op.picture);
            break;
          case vcl::TCanvasOp::Kind::Line:
            page.line(c, op.x1, op.y1, op.x2, op.y2);
            break;
        }
      }
    } catch (...) {
      questions_.abortDoc();
      throw;
    }
    questions_.endDoc();
    // Popped only after endDoc succeeds. A throw while replaying aborts the page but leaves this
    // recording at the front of kept_.
    kept_.pop_front();
  }
}

}  // namespace app
