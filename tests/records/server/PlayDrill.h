// The drill the school server's tests record: three problems, the second
// missed twice; finished unless left. Its outbox: the drill and three
// problems, with two wrong digits.
#pragma once

#include "records/Recorder.h"

namespace records::server::testing {

inline void playDrill(Recorder& r, bool finish = true) {
  r.drillStarted(drill::DrillKind::Remainder, 10);
  r.problemShown(1, {7, 8, 58, 2, 0});
  r.answeredRight(1);
  r.problemShown(2, {6, 4, 27, 3, 0});
  r.wrongDigit(2, drill::AnswerCell::Quotient, 5);
  r.wrongDigit(2, drill::AnswerCell::Remainder, 1);
  r.answeredRight(2);
  r.problemShown(3, {9, 1, 9, 0, 0});
  if (finish) r.answeredRight(3);
  if (finish) r.resultsShown({2, 2, 66, 41});
}

}  // namespace records::server::testing
