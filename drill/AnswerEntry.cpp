// Answer entry operations and the look of the key pictures.
#include "drill/AnswerEntry.h"

#include "drill/AnswerCheck.h"
#include "drill/Narration.h"

namespace drill {

namespace {

// Keys count only while a drill runs: not before the first one, and not once
// its results are up, which must stay what the pupil earned.
bool drillTakesKeys(DrillView& view) {
  return currentProblem(view) != nullptr && !core::drillOver(view.Drill);
}

}  // namespace

void enterDigit(DrillView& view, int digit) {
  if (!drillTakesKeys(view)) return;
  const core::TProblem* problem = currentProblem(view);
  core::DrillState& drill = view.Drill;

  // Every step looks at the stage as it was when the key came.
  const std::int32_t stage = drill.EntryStage;
  if (stage == 1) {
    drill.EnteredQuotient = digit;
    if (problem->Remainder > 0) view.Label10.SetCaption("…");
  }
  if (stage == 2) drill.EnteredRemainder = digit;
  if (stage == 1) view.Image27.SetPicture(glyphPicture(view, digit));
  if (stage == 2) view.Image28.SetPicture(glyphPicture(view, digit));
  if (stage < 3) drill.EntryStage = stage + 1;
  checkAnswer(view);
  // The "…" that appears with a right quotient, in words.
  if (stage == 1 && problem->Remainder > 0 && !view.Label12.Visible())
    view.Announcer.Say("つぎは あまり");
}

void clearDigit(DrillView& view) {
  if (!drillTakesKeys(view)) return;
  core::DrillState& drill = view.Drill;

  if (drill.EntryStage > 1) --drill.EntryStage;
  view.Label12.SetVisible(false);
  view.Image1.SetVisible(false);
  // At stage 1 there is nothing left to take back; the quotient cell and the
  // remainder sign are blanked once more all the same.
  if (drill.EntryStage == 1) {
    view.Label10.SetCaption("");
    view.Image27.SetPicture(blankGlyph(view));
    drill.EnteredQuotient = 0;
  }
  if (drill.EntryStage == 2) {
    view.Image28.SetPicture(blankGlyph(view));
    drill.EnteredRemainder = 0;
  }
  view.Announcer.Say("消したよ。" + answerWords(view, *currentProblem(view)));
  checkAnswer(view);
}

char typeCharacter(DrillView& view, char key) {
  if (key >= '0' && key <= '9')
    enterDigit(view, key - '0');
  else if (key == 'c' || key == 'C' || key == '\b')
    clearDigit(view);
  const bool pressesButton = key == ' ' || key == '\r' || key == '\n';
  return pressesButton && drillTakesKeys(view) ? '\0' : key;
}

void pressKey(vcl::TImage& key, const vcl::TImage& pressedTwin, vcl::TImage& heldLook) {
  heldLook.SetPicture(key.Picture());
  key.SetPicture(pressedTwin.Picture());
}

void releaseKey(vcl::TImage& key, const vcl::TImage& heldLook) {
  key.SetPicture(heldLook.Picture());
}

}  // namespace drill
