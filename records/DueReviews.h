// The review drill's problems from the notebook: the facts due on the
// pupil's day, read from the record file at every start. What the recorder
// still holds is written first, so a review just done counts. A record that
// cannot be read has nothing due; why is said once on the error stream.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "drill/DueFacts.h"
#include "records/Events.h"

namespace records {

class DueReviews final : public drill::DueFacts {
 public:
  // file: the record; written: writes what the drill told so far.
  DueReviews(std::string file, std::function<void()> written, std::ostream& errors);

  std::vector<core::TProblem> dueToday() override;

  // The clock "today" is read from.
  std::function<Moment()> clock = now;

 private:
  std::string file_;
  std::function<void()> written_;
  std::ostream& errors_;
  bool told_ = false;
};

// A fact as a problem of the drill.
core::TProblem factProblem(std::int32_t dividend, std::int32_t divisor);

}  // namespace records
