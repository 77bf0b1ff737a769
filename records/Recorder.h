// The learning record as the drill meets it: a listener to the drill's
// events that stamps each with the time and has it written, on a thread of
// its own or in a later turn of the window's event loop, into the record
// file. A key never waits for the disk, and no fault of the record reaches
// the pupil: it is written to standard error once and kept in the file's
// faults table when the file can take it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drill/DrillEvents.h"
#include "records/Events.h"
#include "records/Location.h"

namespace records {

class Keeper;

class Recorder final : public drill::DrillEvents {
 public:
  // Runs a task in a later turn of the window's event loop, after the event
  // that posted it has been shown.
  using Poster = std::function<void(std::function<void()> task)>;

  // Records into the file of the location (nothing at all without one);
  // nothing is opened before start(). Without a poster the writing runs on
  // a thread of its own; with one (where there are no threads to spare, as
  // in a browser) it runs in the turns the poster gives.
  explicit Recorder(std::optional<Location> location, std::ostream& errors, Poster post = {});
  // Records into the database at path (":memory:" for one in memory),
  // written at once on the caller's thread: for tests.
  static std::unique_ptr<Recorder> writingInline(const std::string& path, std::ostream& errors);
  // Writes what is still pending (waiting a moment for a locked file, then
  // keeping the rest aside for the next start) and stops.
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Opens the file and writes from now on; events before are kept till then.
  void start();
  // Also puts what is ready for the school server into the outbox; called
  // before start() (or, writing inline, before the first event).
  void fillOutbox();
  // Returns once every event so far has been written or found unwritable.
  void flush();

  // The clock events are stamped with.
  std::function<Moment()> clock = now;

  // The record in memory of writingInline(":memory:"); nullptr otherwise.
  class Database* database();

  void drillStarted(drill::DrillKind kind, std::int32_t size) override;
  void problemShown(std::int32_t place, const core::TProblem& problem) override;
  void wrongDigit(std::int32_t place, drill::AnswerCell cell, std::int32_t digit) override;
  void answeredRight(std::int32_t place) override;
  void resultsShown(const drill::DrillResults& results) override;
  void windowClosed() override;

 private:
  Recorder(std::unique_ptr<Keeper> keeper, bool inlineWriting);
  void push(Event event);
  // Posted writing: one turn writes what is pending.
  void post();
  void writePosted();
  void leaveDrill();
  void run();

  std::unique_ptr<Keeper> keeper_;
  bool inline_ = false;
  std::mt19937_64 ids_;
  std::int64_t drill_ = 0;  // the drill running, 0 for none
  bool drillEnded_ = true;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<Event> queue_;
  std::uint64_t pushed_ = 0;
  std::uint64_t handled_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  Poster post_;
  bool started_ = false;  // posted writing: start() was called
  bool posted_ = false;   // posted writing: a turn is on its way
};

}  // namespace records
