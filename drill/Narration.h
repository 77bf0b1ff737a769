// The drill in words, for a pupil who listens to a screen reader instead of
// looking: the problem, what the answer cells hold, the results, and the
// progress log line by line with its mark said as words.
#pragma once

#include <cstdint>
#include <string>

#include "core/Problem.h"
#include "drill/DrillView.h"

namespace drill {

// "3問目 17 ÷ 5 ＝": problem n of the working table, as the row shows it.
std::string problemWords(std::int32_t problemNo, const core::TProblem& problem);

// What the answer cells hold and where the next digit goes: "答え 3、つぎは
// あまり", "答え なし".
std::string answerWords(const DrillView& view, const core::TProblem& problem);

// The results and the time, once both are on screen.
std::string resultWords(const DrillView& view);

// A log line with its mark: "1回で正解 17÷5=3…2", "まちがえた 8÷2=4".
std::string logWords(const core::TProblem& problem);

}  // namespace drill
