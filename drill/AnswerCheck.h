// The answer check after every digit and C: "ちがうよ" for a wrong digit, a
// reward picture, "ＯＫ!" and a log line for a complete right answer, the
// results after the last problem; and the advance to the next problem on the
// sixth tick of the advance timer.
#pragma once

#include "drill/DrillView.h"

namespace drill {

void checkAnswer(DrillView& view);

// One 100 ms tick of the advance timer.
void advanceTick(DrillView& view);

}  // namespace drill
