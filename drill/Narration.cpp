// Words of the drill. Numbers are plain decimal; the signs are those of the
// problem row, with spaces so that a speech synthesiser reads each number whole.
#include "drill/Narration.h"

#include "drill/ProgressLog.h"

namespace drill {
namespace {

// A result caption without the ideographic space that pads it on screen.
std::string captionWords(const vcl::TLabel& label) {
  std::string caption = label.Caption();
  const std::string pad = "　";
  if (caption.ends_with(pad)) caption.resize(caption.size() - pad.size());
  return caption;
}

}  // namespace

std::string problemWords(std::int32_t problemNo, const core::TProblem& problem) {
  return std::to_string(problemNo) + "問目 " + std::to_string(problem.Dividend) + " ÷ " +
         std::to_string(problem.Divisor) + " ＝";
}

std::string answerWords(const DrillView& view, const core::TProblem& problem) {
  const core::DrillState& drill = view.Drill;
  if (drill.EntryStage <= 1) return "答え なし";
  // After a C the remainder cell is empty at most: stage 2 or below.
  std::string words = "答え " + std::to_string(drill.EnteredQuotient);
  if (problem.Remainder > 0) words += "、つぎは あまり";
  return words;
}

std::string resultWords(const DrillView& view) {
  return "おわり。" + captionWords(view.Label15) + " " + view.Edit2.Text() + "、" +
         captionWords(view.Label16) + " " + view.Edit3.Text() + "、" + captionWords(view.Label17) +
         " " + view.Edit4.Text() + "、かかった時間 " + view.Edit5.Text() + "分 " +
         view.Edit6.Text() + "秒";
}

std::string logWords(const core::TProblem& problem) {
  const char* mark = problem.Status == core::StatusFirstTry ? "1回で正解" : "まちがえた";
  return std::string(mark) + " " + logLine(problem);
}

}  // namespace drill
