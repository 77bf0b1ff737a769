// The review drill's own steps: the due facts of the kind, and the notice
// when there are none.
#include "drill/Review.h"

#include <algorithm>
#include <vector>

#include "drill/DrillStart.h"

namespace drill {
namespace {

bool sameFact(const core::TProblem& a, const core::TProblem& b) {
  return a.Dividend == b.Dividend && a.Divisor == b.Divisor;
}

// Where the notice stands: two lines at the top of the log area, in the
// log's own font at one and a half times its height.
constexpr int NoticeX = 40, NoticeY = 200, NoticeHeight = -18, NoticePitch = 28;
// A review's line stands in the log area's top margin, above the first log
// line, in the notice's size, where it stays for the whole drill.
constexpr int ReviewLineX = 40, ReviewLineY = 166;

std::string kindCaption(DrillKind kind) {
  for (const DrillKindName& row : DrillKinds)
    if (row.kind == kind) return std::string(row.caption);
  return {};
}

}  // namespace

std::int32_t keepDueFacts(core::ProblemTables& tables, std::span<const core::TProblem> due) {
  const std::int32_t listed = std::clamp(tables.ProblemCount, 0, core::ProblemsSize);
  std::vector<core::TProblem> kept;
  for (std::int32_t i = 0; i < listed; ++i) {
    const core::TProblem& problem = tables.Problems[static_cast<std::size_t>(i)];
    const auto isIt = [&](const core::TProblem& fact) { return sameFact(fact, problem); };
    const bool isDue = std::any_of(due.begin(), due.end(), isIt);
    const bool twice = std::any_of(kept.begin(), kept.end(), isIt);
    if (isDue && !twice) kept.push_back(problem);
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    core::copyProblemFields(kept[i], tables.Problems[i]);
  tables.ProblemCount = static_cast<std::int32_t>(kept.size());
  return tables.ProblemCount;
}

std::array<std::string, 2> nothingDueLines(DrillKind kind) {
  return {"「" + kindCaption(kind) + "」は", "きょう ふくしゅうする もんだいが ないよ。"};
}

std::string reviewLine(DrillKind kind, std::int32_t size) {
  return "ふくしゅう：「" + kindCaption(kind) + "」 " + std::to_string(size) + "もん";
}

void sayReview(DrillView& view, DrillKind kind, std::int32_t available) {
  const std::int32_t size = std::min(drillSizeFor(view.RadioGroup1.ItemIndex()), available);
  const std::string line = reviewLine(kind, size);
  const int logHeight = view.Canvas.Font.Height();
  view.Canvas.Font.SetHeight(NoticeHeight);
  view.Canvas.TextOut(ReviewLineX, ReviewLineY, line);
  view.Canvas.Font.SetHeight(logHeight);
  view.Announcer.Say(line);
}

void sayNothingDue(DrillView& view, DrillKind kind) {
  clearForNewDrill(view);
  core::DrillState& drill = view.Drill;
  drill.ClockState = core::ClockIdle;
  drill.ClockTicks = 0;
  drill.CurrentNo = 0;
  drill.DrillSize = 0;
  drill.EntryStage = 1;

  view.Edit1.SetText("");
  for (vcl::TImage* cell : {&view.Image24, &view.Image25, &view.Image26})
    cell->SetPicture(blankGlyph(view));
  view.Label6.SetVisible(false);
  view.Label8.SetVisible(false);
  for (vcl::TButton* button : view.EntryButtons) button->SetEnabled(false);
  for (vcl::TImage* key : view.KeyPictures) key->SetEnabled(false);
  view.Image64.SetVisible(true);

  const std::array<std::string, 2> lines = nothingDueLines(kind);
  const int logHeight = view.Canvas.Font.Height();
  view.Canvas.Font.SetHeight(NoticeHeight);
  view.Canvas.TextOut(NoticeX, NoticeY, lines[0]);
  view.Canvas.TextOut(NoticeX, NoticeY + NoticePitch, lines[1]);
  view.Canvas.Font.SetHeight(logHeight);
  const std::string words = lines[0] + " " + lines[1];
  view.Log[0] = words;
  view.Announcer.Say(words);
}

}  // namespace drill
