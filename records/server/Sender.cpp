// The sending thread: rounds while there is something to send, a look at
// the outbox every few seconds while there is not, and a growing pause
// after a failure.
#include "records/server/Sender.h"

#include <algorithm>
#include <ostream>


namespace records::server {
namespace {

constexpr std::chrono::seconds Idle{3};
// The server's SQLSTATE for a row that breaks one of its checks.
constexpr const char* CheckViolation = "23514";

}  // namespace

Sender::Sender(std::string recordPath, std::optional<Location> location, Settings settings,
               std::ostream& errors)
    : path_(std::move(recordPath)),
      location_(std::move(location)),
      settings_(std::move(settings)),
      errors_(errors) {}

Sender::~Sender() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void Sender::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;  // also ends any wait for the server
  }
  wake_.notify_one();
}

void Sender::finish(std::chrono::milliseconds within) {
  stop();
  if (thread_.joinable()) thread_.join();
  stopping_ = false;
  bool done = false;
  // Whatever the server does, the last rounds end in time.
  std::thread deadline([&] {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, within, [&] { return done; })) stopping_ = true;
  });
  for (Round round = sendRound(); round.ok && round.more && !stopping_;) round = sendRound();
  {
    const std::lock_guard lock(mutex_);
    done = true;
  }
  wake_.notify_all();
  deadline.join();
  stopping_ = true;
}

void Sender::start() {
  if (!thread_.joinable()) thread_ = std::thread(&Sender::run, this);
}

std::chrono::milliseconds Sender::backoff(int failures) {
  const int doublings = std::clamp(failures - 1, 0, 9);  // 1 s … 512 s
  return std::min<std::chrono::milliseconds>(std::chrono::seconds(1) * (1 << doublings),
                                             std::chrono::minutes(5));
}

void Sender::report(const std::string& fault) {
  if (!reported_.insert(fault).second) return;
  errors_ << "drimo: school server: " << fault << "\n" << std::flush;
}

bool Sender::connect(std::string& cause) {
  if (connection_) return true;
  auto parameters = connectionParameters(settings_, cause);
  if (!parameters) return false;
  connection_ = Connection::open(*parameters, cause, &stopping_);
  if (!connection_) return false;
  // A teacher's role reads and never writes: such a computer keeps its
  // drills in its own record only.
  const Result teacher = connection_.run(
      "SELECT pg_has_role('drimo_teacher', 'MEMBER') AND NOT pg_has_role('drimo_pupil', 'MEMBER')",
      {}, cause);
  if (!teacher.ok()) {
    connection_.close();
    return false;
  }
  teacherRole_ = teacher.text(0, 0) == "t";
  if (teacherRole_) {
    report("the role " + connection_.role() +
           " is a teacher's: this computer's drills stay in its own record and are not sent");
    return true;
  }
  for (const ServerInsert& insert : ServerInserts)
    if (!connection_.prepare(insert.name, insert.sql, cause)) {
      connection_.close();
      return false;
    }
  return true;
}

Sender::Round Sender::sendRound() {
  Round round;
  // Switched off, the record is left as it is.
  if (location_ && recordingOff(*location_)) return round;
  std::string cause;
  if (!outbox_) outbox_ = Outbox::open(path_, cause);
  if (!outbox_) {
    // No record yet, or not this version's yet: nothing to send.
    round.ok = cause.empty();
    round.fault = cause;
    return round;
  }
  Batch batch;
  if (!outbox_->read(BatchItems, batch, cause)) {
    outbox_.reset();
    return {false, 0, false, cause};
  }
  if (batch.items.empty()) {
    connection_.close();  // nothing waits: the server's connection is let go
    return round;
  }
  const bool connected = batch.rows == 0 || connect(cause);
  if (connected && batch.rows > 0 && teacherRole_) {
    if (outbox_->drop(batch, cause)) return round;
    outbox_.reset();
    return {false, 0, false, cause};
  }
  if (batch.rows > 0 && !(connected && connection_.pipeline(batch.steps, cause))) {
    if (connection_ && connection_.failedState() == CheckViolation) return sendEach(batch);
    connection_.close();
    std::string ignored;
    outbox_->failed(now(), cause, ignored);
    return {false, 0, false, cause};
  }
  // Committed on the server. Should noting it fail, the batch goes again
  // later and the server ignores it.
  if (!outbox_->sent(batch, now(), cause)) {
    outbox_.reset();
    return {false, batch.rows, false, cause};
  }
  round.rows = batch.rows;
  round.more = batch.items.size() == BatchItems;
  return round;
}

// A batch the server refused for a row that breaks its checks (an import
// from elsewhere: the program itself records none) goes again item by item,
// and only the items the server refuses leave the outbox unsent, each said
// once, so one bad row never holds up the rest for ever.
Sender::Round Sender::sendEach(const Batch& refused) {
  Round round;
  std::string cause;
  for (const OutboxItem& item : refused.items) {
    connection_.close();  // out of the failed transaction
    Batch one;
    if (!outbox_->readItems({item}, one, cause)) {
      outbox_.reset();
      return {false, round.rows, false, cause};
    }
    bool taken = one.rows == 0 || (connect(cause) && connection_.pipeline(one.steps, cause));
    if (!taken && connection_ && connection_.failedState() == CheckViolation) {
      const std::string fault = "the server refused drill " + std::to_string(item.drill) +
                                (item.place ? " problem " + std::to_string(item.place) : "") +
                                ": " + cause;
      report(fault);
      std::string ignored;
      outbox_->failed(now(), fault, ignored);
      one.rows = 0;
      taken = true;
    }
    if (!taken) {
      connection_.close();
      std::string ignored;
      outbox_->failed(now(), cause, ignored);
      return {false, round.rows, false, cause};
    }
    if (!outbox_->sent(one, now(), cause)) {
      outbox_.reset();
      return {false, round.rows, false, cause};
    }
    round.rows += one.rows;
  }
  connection_.close();
  round.more = refused.items.size() == BatchItems;
  return round;
}

void Sender::run() {
  int failures = 0;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    const Round round = sendRound();
    lock.lock();
    if (stopping_) break;
    std::chrono::milliseconds pause = Idle;
    if (!round.ok) {
      report(round.fault);
      pause = backoff(++failures);
    } else {
      failures = 0;
      if (round.more) continue;
    }
    wake_.wait_for(lock, pause, [&] { return stopping_.load(); });
  }
}

}  // namespace records::server
