// A printer in front of another that holds back the answer pages: question
// pages go straight through, answer pages are kept and printed after the
// last question page, or go to a printer of their own (a second file). A
// pile printed double-sided then never has answers on the back of questions.
#pragma once

#include <deque>
#include <string>

#include "vcl/CanvasRecorder.h"
#include "vcl/Printers.h"

namespace app {

class AnswerPages : public vcl::TPrinterBackend {
 public:
  // answersTo: where the answer pages go; none: after the questions.
  explicit AnswerPages(vcl::TPrinterBackend& questions, vcl::TPrinterBackend* answersTo = nullptr)
      : questions_(questions), answersTo_(answersTo) {}

  int pageWidth() override { return questions_.pageWidth(); }
  int pageHeight() override { return questions_.pageHeight(); }
  int pixelsPerInchY() override { return questions_.pixelsPerInchY(); }
  void setTitle(const std::string& title) override;
  vcl::TCanvasBackend& beginDoc() override;
  void endDoc() override;
  void abortDoc() override;

  // Prints the kept answer pages, in order, after the questions.
  void printKeptAnswers();

 private:
  vcl::TPrinterBackend& target() { return answerJob_ && answersTo_ ? *answersTo_ : questions_; }
  bool keeping() const { return answerJob_ && !answersTo_; }

  vcl::TPrinterBackend& questions_;
  vcl::TPrinterBackend* answersTo_;
  bool answerJob_ = false;
  std::string title_;
  std::deque<vcl::TCanvasRecorder> kept_;
};

}  // namespace app
