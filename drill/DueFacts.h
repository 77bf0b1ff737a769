// Where a review drill finds its problems: the facts due for review today,
// asked afresh at every start so that a review just done counts. The drill
// only asks; whoever answers (the learning record) decides what is due.
#pragma once

#include <vector>

#include "core/Problem.h"

namespace drill {

class DueFacts {
 public:
  virtual ~DueFacts() = default;
  // Every fact due today, each once; Status is not used.
  virtual std::vector<core::TProblem> dueToday() = 0;
};

}  // namespace drill
