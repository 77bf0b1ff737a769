// Stamping the drill's events, and the thread that has them written.
#include "records/Recorder.h"

#include <chrono>

#include "records/Keeper.h"

namespace records {

// The generator is seeded once from random_device, and every drill id is drawn from it.
Recorder::Recorder(std::unique_ptr<Keeper> keeper, bool inlineWriting)
    : keeper_(std::move(keeper)), inline_(inlineWriting), ids_(std::random_device{}()) {}

Recorder::Recorder(std::optional<Location> location, std::ostream& errors, Poster post)
    : Recorder(std::make_unique<Keeper>(location ? location->file() : std::string(), location,
                                        errors),
               false) {
  post_ = std::move(post);
}

std::unique_ptr<Recorder> Recorder::writingInline(const std::string& path, std::ostream& errors) {
  auto keeper = std::make_unique<Keeper>(path, std::nullopt, errors);
  std::vector<Event> nothing;
  // Keeping an empty batch opens the database now, so a test's record exists before any event
  // arrives.
  keeper->keep(nothing);  // opens the database at once
  return std::unique_ptr<Recorder>(new Recorder(std::move(keeper), true));
}

Recorder::~Recorder() {
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      // The flag is set under the mutex, so run() reads it together with the queue.
      stopping_ = true;
    }
    wake_.notify_one();
    // join() waits for run()'s last round, which calls finish on everything still pending.
    thread_.join();
  } else if (!inline_ && !queue_.empty()) {
    // Closed before the first frame (or before a posted turn came): what
    // happened is written now.
    keeper_->finish(queue_);
  }
}

Database* Recorder::database() { return keeper_->database(); }

void Recorder::fillOutbox() { keeper_->fillOutbox(); }

void Recorder::start() {
  // Calling this twice does nothing. Inline writing never starts a thread or a turn.
  if (inline_ || thread_.joinable() || started_) return;
  if (post_) {
    started_ = true;
    // Events pushed before start() get their turn now.
    if (!queue_.empty()) post();
    return;
  }
  thread_ = std::thread(&Recorder::run, this);
}

void Recorder::post() {
  // posted_ keeps at most one turn on its way. Before start(), events only accumulate.
  if (posted_ || !started_) return;
  posted_ = true;
  post_([this] { writePosted(); });
}

// What is refused stays pending for the next event's turn.
void Recorder::writePosted() {
  // Cleared before writing, so a push made after this point posts a fresh turn.
  posted_ = false;
  keeper_->keep(queue_);
}

void Recorder::flush() {
  if (post_) {
    if (started_) keeper_->keep(queue_);
    return;
  }
  if (inline_ || !thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  // Every push raises pushed_, even one dropped over the cap. Waiting for handled_ to reach this
  // snapshot therefore covers every event so far.
  const std::uint64_t target = pushed_;
  wake_.notify_one();
  written_.wait(lock, [&] { return handled_ >= target; });
}

void Recorder::run() {
  std::vector<Event> pending;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Read in the same locked section as the queue, so the final round takes everything pushed
    // before stopping.
    const bool stopping = stopping_;
    const std::uint64_t taken = pushed_;
    for (Event& event : queue_) pending.push_back(std::move(event));
    queue_.clear();
    // The lock is released during the write, so push() never waits for the disk.
    lock.unlock();
    // What is refused stays pending for the next round; at the last, it is
    // kept aside for the next start.
    if (stopping)
      keeper_->finish(pending);
    else
      keeper_->keep(pending);
    lock.lock();
    handled_ = taken;
    written_.notify_all();
    if (stopping) return;
    // A round a second retries what was refused and notices a switch-off.
    wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_ || !queue_.empty(); });
  }
}

void Recorder::push(Event event) {
  if (inline_) {
    queue_.push_back(std::move(event));
    keeper_->keep(queue_);
    return;
  }
  if (post_) {
    // Beyond Keeper::MaxPending events are dropped, but a turn is still posted to write what is
    // queued.
    if (queue_.size() < Keeper::MaxPending) queue_.push_back(std::move(event));
    post();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    if (queue_.size() < Keeper::MaxPending) queue_.push_back(std::move(event));
    // Counted even when dropped, so a flush target can always be reached.
    ++pushed_;
  }
  wake_.notify_one();
}

void Recorder::leaveDrill() {
  // An unfinished drill is ended as left, with no results. The flag stops a second end.
  if (drill_ != 0 && !drillEnded_) push(DrillEnded{.drill = drill_, .results = std::nullopt, .at = clock()});
  drillEnded_ = true;
}

void Recorder::drillStarted(drill::DrillKind kind, std::int32_t size) {
  leaveDrill();
  // Shifting right by 1 keeps the id within 0 to 2^63−1. Zero is drawn again, because 0 means no
  // drill.
  do drill_ = static_cast<std::int64_t>(ids_() >> 1);
  while (drill_ == 0);
  drillEnded_ = false;
  push(DrillStarted{.drill = drill_,
                    .kind = std::string(drill::kindName(kind)),
                    .size = size,
                    .at = clock()});
}

void Recorder::problemShown(std::int32_t place, const core::TProblem& problem) {
  // Events arriving before any drill has started are ignored.
  if (drill_ == 0) return;
  push(ProblemShown{.drill = drill_,
                    .place = place,
                    .dividend = problem.Dividend,
                    .divisor = problem.Divisor,
                    .quotient = problem.Quotient,
                    .remainder = problem.Remainder,
                    .ms = clock().ms});
}

void Recorder::wrongDigit(std::int32_t place, drill::AnswerCell cell, std::int32_t digit) {
  if (drill_ == 0) return;
  push(WrongDigit{.drill = drill_,
                  .place = place,
                  .cell = std::string(drill::cellName(cell)),
                  .digit = digit,
                  .ms = clock().ms});
}

void Recorder::answeredRight(std::int32_t place) {
  if (drill_ == 0) return;
  push(RightAnswer{.drill = drill_, .place = place, .ms = clock().ms});
}

void Recorder::resultsShown(const drill::DrillResults& results) {
  if (drill_ == 0) return;
  push(DrillEnded{.drill = drill_,
                  .results = results,
                  .at = clock()});
  // A shown result ends the drill, so a later leave or close adds no second end.
  drillEnded_ = true;
}

void Recorder::windowClosed() { leaveDrill(); }

}  // namespace records
