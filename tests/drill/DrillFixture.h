// A fresh main window per test, driven the way a pupil drives it: drill
// buttons, typed characters, timer ticks. Picture holders that have no
// picture yet get distinct stand-ins, so pictures can be told apart by identity.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Form1.h"

namespace drilltest {

using vcl::TCanvasOp;
using vcl::TImage;
using vcl::TPicture;

inline TPicture standIn(vcl::TColor colour) {
  auto bitmap = std::make_shared<vcl::TBitmap>();
  bitmap->Width = 9;
  bitmap->Height = 9;
  bitmap->Pixels.assign(81, colour);
  return TPicture(bitmap);
}

class DrillTest : public ::testing::Test {
 protected:
  DrillTest() {
    // The scratch picture and the two display places start without one.
    const std::vector<const TImage*> noPicture = {&form.Image1, &form.Image2, &form.Image43};
    vcl::TColor colour = 1;
    for (vcl::TComponent* c : form.Components())
      if (auto* image = dynamic_cast<TImage*>(c);
          image && image->Picture().Empty() &&
          std::find(noPicture.begin(), noPicture.end(), image) == noPicture.end())
        image->SetPicture(standIn(colour++));
    for (TImage* cell : {&form.Image24, &form.Image25, &form.Image26, &form.Image27, &form.Image28})
      cell->SetPicture(form.Image23.Picture());
    form.Rng.clock = [] { return 20240601u; };
  }

  // --- Driving ---------------------------------------------------------------
  void type(const std::string& keys) {
    for (char k : keys) form.KeyPress(k);
  }
  void tick(int times = 1) {
    for (int i = 0; i < times; ++i) form.Timer1Timer(&form.Timer1);
  }
  void clockTicks(int times) {
    for (int i = 0; i < times; ++i) form.Timer2Timer(&form.Timer2);
  }
  // ItemIndex 0–3: 10, 20, 50, 100 problems.
  void startEven(int itemIndex = 0) {
    form.RadioGroup1.SetItemIndex(itemIndex);
    form.Button31Click(&form.Button31);
  }
  void startRemainder(int itemIndex = 0) {
    form.RadioGroup1.SetItemIndex(itemIndex);
    form.Button29Click(&form.Button29);
  }
  void startHard(int itemIndex = 0) {
    form.RadioGroup1.SetItemIndex(itemIndex);
    form.Button30Click(&form.Button30);
  }

  const core::TProblem& current() const {
    return form.Tables.Problems.at(static_cast<std::size_t>(form.Drill.CurrentNo - 1));
  }
  static char digit(int d) { return static_cast<char>('0' + d); }
  void answerRight() {
    type({digit(current().Quotient)});
    if (current().Remainder > 0) type({digit(current().Remainder)});
  }
  // A wrong quotient, taken back, then the right answer: one mistake.
  void answerAfterOneMistake() {
    type({digit((current().Quotient + 1) % 10), 'c'});
    answerRight();
  }
  // Answers the problem on screen and waits out the advance delay.
  void solve(bool firstTry = true) {
    if (firstTry)
      answerRight();
    else
      answerAfterOneMistake();
    tick(6);
  }

  // Puts a chosen problem on screen as problem n of the running drill, the
  // way the advance does: the record's fields, then the next-problem step.
  void showAs(int n, int dividend, int divisor, int quotient, int remainder) {
    core::TProblem& slot = form.Tables.Problems.at(static_cast<std::size_t>(n - 1));
    core::copyProblemFields({divisor, quotient, dividend, remainder, 0}, slot);
    form.Drill.CurrentNo = n - 1;
    form.Button32Click(&form.Button32);
  }

  // --- Reading ---------------------------------------------------------------
  const TPicture& glyph(int d) const {
    const TImage* const holders[] = {&form.Image22, &form.Image11, &form.Image14, &form.Image15,
                                     &form.Image16, &form.Image17, &form.Image18, &form.Image19,
                                     &form.Image20, &form.Image21};
    return holders[d]->Picture();
  }
  // '0'–'9' for a digit glyph, ' ' for the blank glyph, '?' for anything else.
  char shown(const TImage& cell) const {
    if (cell.Picture() == form.Image23.Picture()) return ' ';
    for (int d = 0; d <= 9; ++d)
      if (cell.Picture() == glyph(d)) return digit(d);
    return '?';
  }
  std::vector<TCanvasOp> ops(TCanvasOp::Kind kind) {
    std::vector<TCanvasOp> out;
    for (const TCanvasOp& op : form.CanvasRecorder().ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  std::vector<TCanvasOp> texts() { return ops(TCanvasOp::Kind::TextOut); }
  std::vector<TCanvasOp> marks() { return ops(TCanvasOp::Kind::Draw); }
  std::size_t opCount() { return form.CanvasRecorder().ops.size(); }

  app::TForm1 form;
};

}  // namespace drilltest
