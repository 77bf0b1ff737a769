// The learning record under the fuzzer: the window records into a database
// in memory, and after every step the record must agree with the window,
// whose state the checker holds against its own model: the running drill has
// one row per problem shown, as many wrong digits as the window counts
// mistakes, the results' figures once shown, and every earlier drill ended.
#pragma once

#include <memory>
#include <sstream>

#include "app/Form1.h"
#include "records/Recorder.h"

namespace fuzz {

class RecordCheck {
 public:
  // Listens to the form's drill from now on.
  explicit RecordCheck(app::TForm1& form);
  // Throws InvariantViolation when the record disagrees.
  void check() const;

 private:
  app::TForm1& form_;
  std::ostringstream errors_;
  std::unique_ptr<records::Recorder> recorder_;
};

}  // namespace fuzz
