// Drill start and problem display.
#include "drill/DrillStart.h"

#include <algorithm>
#include <string>

#include "drill/Narration.h"

namespace drill {
namespace {

// The log area of the window, left of the drill buttons.
constexpr int LogLeft = 10, LogTop = 150, LogRight = 440, LogBottom = 660;

constexpr int SignFontSize = 36;

}  // namespace

std::int32_t drillSizeFor(int itemIndex) {
  constexpr std::int32_t Sizes[] = {10, 20, 50, 100};
  if (itemIndex < 0 || itemIndex > 3) return 100;
  return Sizes[itemIndex];
}

void clearForNewDrill(DrillView& view) {
  core::DrillState& drill = view.Drill;
  drill.ClockState = core::ClockRunning;
  drill.ClockTicks = 0;

  // The canvas brush is the window's green, so with a green pen the rectangle
  // wipes out the log of the previous drill.
  view.Canvas.Pen.Color = vcl::clGreen;
  view.Canvas.Rectangle(LogLeft, LogTop, LogRight, LogBottom);

  vcl::TControl* const results[] = {&view.Edit2,   &view.Edit3,   &view.Edit4,   &view.Edit5,
                                    &view.Edit6,   &view.Label14, &view.Label15, &view.Label16,
                                    &view.Label17, &view.Label19};
  for (vcl::TControl* c : results) c->SetVisible(false);
  drill.MistakeCount = 0;

  // Whatever the last drill left in the answer row goes, a pending advance
  // with it, so problem 1 comes up clean.
  drill.OkShowing = 0;
  drill.OkTicks = 0;
  view.Image27.SetPicture(blankGlyph(view));
  view.Image28.SetPicture(blankGlyph(view));
  view.Label10.SetCaption("");
  vcl::TControl* const feedback[] = {&view.Image1, &view.Label12, &view.Image2, &view.Label13};
  for (vcl::TControl* c : feedback) c->SetVisible(false);
  view.Log.fill({});
}

void copyHardList(core::ProblemTables& tables) {
  for (int i = 0; i < core::HardProblemsSize; ++i)
    core::copyProblemFields(tables.HardProblems[static_cast<std::size_t>(i)],
                            tables.Problems[static_cast<std::size_t>(i)]);
}

void beginDrill(DrillView& view, DrillKind kind, std::int32_t available) {
  core::DrillState& drill = view.Drill;
  drill.DrillSize = std::min(drillSizeFor(view.RadioGroup1.ItemIndex()), available);
  view.Events.drillStarted(kind, drill.DrillSize);
  for (std::int32_t i = 0; i < drill.DrillSize; ++i)
    view.Tables.Problems[static_cast<std::size_t>(i)].Status = core::StatusNotShown;
  drill.CurrentNo = 0;
  showNextProblem(view);
  // The keyboard goes to the problem: a key meant for the answer must not
  // reach the start button and start the drill again.
  view.Edit1.SetFocus();
  view.Announcer.Say(problemWords(drill.CurrentNo, *currentProblem(view)));

  for (vcl::TButton* button : view.EntryButtons) button->SetEnabled(true);
  view.Image64.SetVisible(false);
  for (vcl::TImage* key : view.KeyPictures) key->SetEnabled(true);
}

void showNextProblem(DrillView& view) {
  core::DrillState& drill = view.Drill;
  // Callers ask only while a next problem exists; past the working table
  // there is none to show.
  if (drill.CurrentNo < 0 || drill.CurrentNo >= core::ProblemsSize) return;

  view.Image1.SetVisible(false);
  view.Label12.SetVisible(false);
  drill.EnteredQuotient = 0;
  drill.EnteredRemainder = 0;
  ++drill.CurrentNo;
  view.Edit1.SetText(std::to_string(drill.CurrentNo));
  core::TProblem& problem = *currentProblem(view);
  problem.Status = core::StatusFirstTry;
  view.Events.problemShown(drill.CurrentNo, problem);

  view.Label6.SetVisible(true);
  view.Label8.SetVisible(true);
  view.Label6.Font().SetSize(SignFontSize);
  view.Label8.Font().SetSize(SignFontSize);
  view.Label10.Font().SetSize(SignFontSize);
  view.Label6.SetCaption("÷");
  view.Label8.SetCaption("＝");
  drill.EntryStage = 1;

  // A one-digit dividend leaves its tens cell blank rather than showing 0.
  const std::int32_t tens = problem.Dividend / 10;
  view.Image24.SetPicture(tens == 0 ? blankGlyph(view) : glyphPicture(view, tens));
  view.Image25.SetPicture(glyphPicture(view, problem.Dividend % 10));
  view.Image26.SetPicture(glyphPicture(view, problem.Divisor));
}

}  // namespace drill
