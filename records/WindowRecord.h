// The learning record as the pupil's window holds it. Its file, SQLite and
// the helper that sends live in the record's module, opened once the first
// frame is on screen, so that start-up loads none of them; until then the
// drill's events wait here, each with the moment it happened, and go to the
// module in order when it opens. A module that cannot be opened is said
// once on the error stream; the drill goes on, unrecorded.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/RecordModule.h"

namespace records {

class WindowRecord final : public drill::DrillEvents, public drill::DueFacts {
 public:
  // Records into the location's file (nothing without one); the module is
  // looked for in moduleFolder (files::moduleFolder()).
  WindowRecord(std::optional<Location> location, std::string moduleFolder, std::ostream& errors);
  // A window closed before its first frame still has what happened written.
  ~WindowRecord() override;
  WindowRecord(const WindowRecord&) = delete;
  WindowRecord& operator=(const WindowRecord&) = delete;

  // Opens the module and starts writing (and sending); after the first frame.
  void start();

  void drillStarted(drill::DrillKind kind, std::int32_t size) override;
  void problemShown(std::int32_t place, const core::TProblem& problem) override;
  void wrongDigit(std::int32_t place, drill::AnswerCell cell, std::int32_t digit) override;
  void answeredRight(std::int32_t place) override;
  void resultsShown(const drill::DrillResults& results) override;
  void windowClosed() override;

  // Opens the module at once if it is not yet open.
  std::vector<core::TProblem> dueToday() override;

  // The clock events are held with.
  std::function<Moment()> clock = now;
  // False for a child's own record, which is this computer's alone: no
  // helper sends it to a school server.
  bool sendsToServer = true;

 private:
  using Event = std::function<void(drill::DrillEvents&)>;
  // Tells the module, or holds the event until it is open.
  void tell(Event event);
  // True once the module is open, the held events told.
  bool open();

  std::optional<Location> location_;
  std::string folder_;
  std::ostream& errors_;
  std::unique_ptr<RecordModule> module_;
  bool missing_ = false;  // the module could not be opened
  struct Held {
    Moment at;
    Event event;
  };
  std::vector<Held> held_;
};

}  // namespace records
