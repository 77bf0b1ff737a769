// Answer check, feedback, and the advance after a right answer.
#include "drill/AnswerCheck.h"

#include "drill/DrillStart.h"
#include "drill/ProgressLog.h"
#include "drill/Results.h"

namespace drill {
namespace {

constexpr int FeedbackFontSize = 20;
constexpr std::int32_t AdvanceTicks = 6;

bool answerIsRight(const core::DrillState& drill, const core::TProblem& problem) {
  return drill.EnteredQuotient == problem.Quotient && drill.EnteredRemainder == problem.Remainder;
}

void giveWrongFeedback(DrillView& view, core::TProblem& problem, AnswerCell cell) {
  view.Image1.SetPicture(view.Image3.Picture());
  view.Image1.SetVisible(true);
  view.Label12.SetVisible(true);
  view.Label12.Font().SetColor(vcl::clWhite);
  view.Label12.Font().SetSize(FeedbackFontSize);
  view.Label12.SetCaption("ちがうよ");
  problem.Status = core::StatusMissed;
  countUp(view.Drill.MistakeCount);
  const core::DrillState& drill = view.Drill;
  view.Events.wrongDigit(drill.CurrentNo, cell,
                         cell == AnswerCell::Quotient ? drill.EnteredQuotient
                                                      : drill.EnteredRemainder);
}

void giveRightFeedback(DrillView& view, const core::TProblem& problem) {
  core::DrillState& drill = view.Drill;
  const std::int32_t reward = view.Rng.RandomBelow(RewardCount);
  // "ちがうよ" goes with its picture: praise and a wrong mark never show together.
  view.Image1.SetVisible(false);
  view.Label12.SetVisible(false);
  view.Image2.SetVisible(true);
  view.Image2.SetPicture(view.Rewards[static_cast<std::size_t>(reward)]->Picture());
  view.Label13.SetVisible(true);
  view.Label13.Font().SetSize(FeedbackFontSize);
  view.Label13.Font().SetColor(vcl::clYellow);
  view.Label13.SetCaption("ＯＫ!");

  view.Events.answeredRight(drill.CurrentNo);
  paintLogLine(view.Canvas, drill.CurrentNo, problem);
  drill.OkShowing = 1;
  drill.OkTicks = 0;
  // The mark tells the slot's state at this moment: a problem answered right
  // again after a miss gets the missed mark over its first-try mark.
  if (problem.Status == core::StatusFirstTry)
    paintLogMark(view.Canvas, drill.CurrentNo, view.Image12.Picture());
  if (problem.Status == core::StatusMissed)
    paintLogMark(view.Canvas, drill.CurrentNo, view.Image13.Picture());
}

}  // namespace

void checkAnswer(DrillView& view) {
  core::TProblem* problem = currentProblem(view);
  if (!problem) return;
  core::DrillState& drill = view.Drill;

  view.Image2.SetVisible(false);
  drill.CheckedNo = drill.CurrentNo;
  // Any key cancels a pending advance, and "ＯＫ!" goes with it; a right
  // answer below starts both afresh.
  drill.OkShowing = 0;
  view.Label13.SetVisible(false);

  // The quotient is judged the moment it is typed.
  if (drill.EntryStage == 2 && drill.EnteredQuotient != problem->Quotient)
    giveWrongFeedback(view, *problem, AnswerCell::Quotient);

  const bool complete = drill.EntryStage == 3 || (drill.EntryStage == 2 && problem->Remainder == 0);
  if (!complete) return;

  // A wrong quotient was reported when it was typed and is not reported again.
  if (answerIsRight(drill, *problem)) giveRightFeedback(view, *problem);
  if (drill.EnteredRemainder != problem->Remainder)
    giveWrongFeedback(view, *problem, AnswerCell::Remainder);
  if (drill.CurrentNo == drill.DrillSize && answerIsRight(drill, *problem)) showResults(view);
}

void advanceTick(DrillView& view) {
  core::DrillState& drill = view.Drill;
  if (drill.OkShowing == 1) ++drill.OkTicks;
  if (drill.OkTicks < AdvanceTicks) return;

  view.Label13.SetVisible(false);
  drill.OkShowing = 0;
  drill.OkTicks = 0;
  view.Image27.SetPicture(blankGlyph(view));
  view.Image28.SetPicture(blankGlyph(view));
  view.Label10.SetCaption("");

  // A drill started during the delay has problem 1 on screen with nothing
  // typed yet; that is never a right answer, so it stays.
  const core::TProblem* problem = currentProblem(view);
  if (problem && drill.CurrentNo < drill.DrillSize && answerIsRight(drill, *problem))
    showNextProblem(view);
}

}  // namespace drill
