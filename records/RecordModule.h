// What the learning record's module (the record file's writing and reading,
// with SQLite, and the helper that sends to a school server) hands the
// pupil's window. Both sides are built from one tree, so the interface is a
// plain C++ class.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>

#include "drill/DrillEvents.h"
#include "drill/DueFacts.h"
#include "records/Events.h"
#include "records/Location.h"

namespace records {

class RecordModule {
 public:
  virtual ~RecordModule() = default;
  // The listener of the drill's events, each stamped with the time it is told.
  virtual drill::DrillEvents& events() = 0;
  // Tells an event that happened earlier, stamped with that moment.
  virtual void tellAt(Moment at, const std::function<void(drill::DrillEvents&)>& event) = 0;
  // The review's facts due today, read from the record.
  virtual drill::DueFacts& due() = 0;
  // Starts the helper that sends (with a school server's settings) and the
  // writing; what was told so far is written first.
  virtual void start() = 0;
};

// The module's file and its entry point, which returns a new record over the
// location (none: nothing is recorded) that the caller owns, sending to a
// school server only when sends; faults go to errors.
inline constexpr const char* RecordModuleFile = "drimo-record.so";
inline constexpr const char* RecordModuleEntry = "drimo_record_module";
using RecordModuleFunction = RecordModule* (*)(const std::optional<Location>& location,
                                               bool sends, std::ostream& errors);

}  // namespace records
