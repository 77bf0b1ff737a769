// Results and drill clock.
#include "drill/Results.h"

#include <algorithm>

namespace drill {
namespace {

constexpr int ResultFontSize = 18;
constexpr int UnitFontSize = 14;

// The size and colour are set before the edit is shown and filled, so it appears already styled.
void showFigure(vcl::TEdit& edit, const std::string& text) {
  edit.Font().SetSize(ResultFontSize);
  edit.Font().SetColor(vcl::clYellow);
  edit.SetVisible(true);
  edit.SetText(text);
}

}  // namespace

void showResults(DrillView& view) {
  core::DrillState& drill = view.Drill;
  // The rate divides by the number of checked slots.
  if (drill.CheckedNo < 1) return;

  // Clamping to the table size keeps count_if inside Problems; with CheckedNo 10 it counts
  // Problems[0] to Problems[9].
  const std::int32_t checked = std::min<std::int32_t>(drill.CheckedNo, core::ProblemsSize);
  // The count is rebuilt from the slots' statuses on every call instead of kept running.
  drill.FirstTryCount = static_cast<std::int32_t>(
      std::count_if(view.Tables.Problems.begin(), view.Tables.Problems.begin() + checked,
                    [](const core::TProblem& p) { return p.Status == core::StatusFirstTry; }));

  view.Label15.SetVisible(true);
  view.Label16.SetVisible(true);
  view.Label17.SetVisible(true);
  view.Label15.SetCaption("１回で正解した数　");
  view.Label16.SetCaption("まちがった回数　");
  view.Label17.SetCaption("１発正解の割合　");
  // The time is not shown here: the next clockTick sees ClockStopped, shows it and moves the clock
  // to idle.
  drill.ClockState = core::ClockStopped;

  // With 10, 20, 50 or 100 problems the rate always comes out even.
  const std::int32_t rate = drill.FirstTryCount * 100 / checked;
  showFigure(view.Edit2, std::to_string(drill.FirstTryCount));
  showFigure(view.Edit3, std::to_string(drill.MistakeCount));
  // Integer division truncates, so 7 first tries out of 10 checked shows "70%".
  showFigure(view.Edit4, std::to_string(rate) + "%");

  // Ticks are 100 ms each, so 1234 ticks are reported as 123 seconds.
  view.Events.resultsShown({.firstTry = drill.FirstTryCount,
                            .mistakes = drill.MistakeCount,
                            .rate = rate,
                            .seconds = drill.ClockTicks / 10});

  // Blanking the cells and the signs leaves no problem on the row after the end.
  for (vcl::TImage* cell :
       {&view.Image24, &view.Image25, &view.Image26, &view.Image27, &view.Image28})
    cell->SetPicture(blankGlyph(view));
  view.Label6.SetCaption("");
  view.Label8.SetCaption("");
  view.Label10.SetCaption("");

  // Both the buttons and their pictures are disabled, and the cover is raised above them so it
  // lies over the keypad.
  for (vcl::TButton* button : view.EntryButtons) button->SetEnabled(false);
  for (vcl::TImage* key : view.KeyPictures) key->SetEnabled(false);
  view.Image64.SetVisible(true);
  view.Image64.BringToFront();
}

// For 1234 ticks: 123 seconds, which is 2 minutes and 3 seconds.
DrillTime drillTime(std::int32_t ticks) {
  const std::int32_t seconds = ticks / 10;
  return {seconds / 60, seconds % 60};
}

void clockTick(DrillView& view) {
  core::DrillState& drill = view.Drill;
  // Ticks count only while the clock is running; countUp stops at its top instead of wrapping.
  if (drill.ClockState == core::ClockRunning) countUp(drill.ClockTicks);
  // Running and idle clocks return here; a stopped clock is shown once and then set idle, so the
  // display is not redone on later ticks.
  if (drill.ClockState != core::ClockStopped) return;

  const DrillTime time = drillTime(drill.ClockTicks);
  showFigure(view.Edit5, std::to_string(time.minutes));
  showFigure(view.Edit6, std::to_string(time.seconds));
  view.Label14.SetVisible(true);
  view.Label19.SetVisible(true);
  view.Label14.SetCaption("分");
  view.Label19.SetCaption("秒");
  view.Label14.Font().SetSize(UnitFontSize);
  view.Label19.Font().SetSize(UnitFontSize);
  drill.ClockState = core::ClockIdle;
}

}  // namespace drill
