// The rounds of the browser's sender: read a batch, post it, take it out
// on 200, and decide what the other answers mean.
#include "records/server/ApiSender.h"

#include <algorithm>

#include "records/server/BatchJson.h"

namespace records::server {
namespace {

bool refused(int status) { return status == 400 || status == 422; }

std::string statusFault(int status) {
  if (status == 0) return "the server could not be reached";
  return "the server answered " + std::to_string(status);
}

}  // namespace

ApiSender::ApiSender(std::string recordPath, Transport transport)
    : path_(std::move(recordPath)), transport_(std::move(transport)) {}

int ApiSender::backoffMs(int failures) {
  constexpr int First = 2000, Most = 5 * 60 * 1000;
  int wait = First;
  for (int i = 1; i < failures && wait < Most; ++i) wait *= 2;
  return std::min(wait, Most);
}

void ApiSender::wake() {
  if (loggedOut_ || inFlight_ || scheduled_) return;
  schedule(WakeDelayMs);
}

void ApiSender::retryNow() {
  loggedOut_ = false;
  if (inFlight_) return;
  schedule(0);
}

void ApiSender::schedule(int ms) {
  scheduled_ = true;
  const std::uint64_t generation = ++generation_;
  std::weak_ptr<ApiSender*> self = self_;
  transport_.after(ms, [self, generation] {
    const auto alive = self.lock();
    if (alive && (*alive)->generation_ == generation) (*alive)->round();
  });
}

bool ApiSender::readNext(Batch& batch, std::string& body, std::string& cause) {
  if (!outbox_) outbox_ = Outbox::open(path_, cause);
  if (!outbox_) return cause.empty();  // no record yet: nothing to send
  for (;;) {
    const bool read = oneByOne_.empty() ? outbox_->read(limit_, batch, cause)
                                        : outbox_->readItems({oneByOne_.front()}, batch, cause);
    if (!read) {
      outbox_.reset();
      return false;
    }
    body = batch.rows > 0 ? encodeBatch(batch.content) : std::string();
    // A batch too big for one request goes in smaller ones; a single item
    // too big goes all the same, and is refused on its own.
    if (body.size() <= MostBody || batch.items.size() <= 1) return true;
    limit_ = std::max<std::size_t>(1, batch.items.size() / 2);
  }
}

void ApiSender::round() {
  scheduled_ = false;
  if (loggedOut_ || inFlight_) return;
  Batch batch;
  std::string body, cause;
  if (!readNext(batch, body, cause)) return failed("the record could not be read: " + cause);
  if (!outbox_ || batch.items.empty()) {
    limit_ = BatchItems;  // nothing waits: the next batch may be whole again
    return;
  }
  if (batch.rows == 0) return taken(batch);  // rows gone (the record forgotten)
  inFlight_ = true;
  std::weak_ptr<ApiSender*> self = self_;
  transport_.post(body, [self, batch = std::move(batch)](int status) {
    if (const auto alive = self.lock()) (*alive)->answered(batch, status);
  });
}

void ApiSender::answered(const Batch& batch, int status) {
  inFlight_ = false;
  if (status == 200) return taken(batch);
  if (status == 401) {
    loggedOut_ = true;
    lastFault_ = "the session has ended";
    if (transport_.loggedOut) transport_.loggedOut();
    return;
  }
  if (status == 413 && batch.items.size() > 1) {
    limit_ = std::max<std::size_t>(1, batch.items.size() / 2);
    return schedule(0);
  }
  if (refused(status) || status == 413) {
    if (batch.items.size() > 1) {
      // One row the checks refuse never holds up the rest: each item goes
      // alone, and only those refused alone stay unsent.
      oneByOne_ = batch.items;
      return schedule(0);
    }
    return refusedAlone(batch, status);
  }
  failed(statusFault(status));
}

void ApiSender::refusedAlone(const Batch& batch, int status) {
  std::string cause;
  const OutboxItem& item = batch.items.front();
  const std::string fault = "the server refused drill " + std::to_string(item.drill) +
                            (item.place ? " problem " + std::to_string(item.place) : "") + " (" +
                            std::to_string(status) + ")";
  lastFault_ = fault;
  if (outbox_) outbox_->failed(now(), fault, cause);
  Batch dropped = batch;
  dropped.rows = 0;
  taken(dropped);
}

void ApiSender::failed(const std::string& fault) {
  ++failures_;
  lastFault_ = fault;
  std::string ignored;
  if (outbox_) outbox_->failed(now(), fault, ignored);
  if (transport_.changed) transport_.changed();
  schedule(backoffMs(failures_));
}

void ApiSender::taken(const Batch& batch) {
  std::string cause;
  if (!outbox_ || !outbox_->sent(batch, now(), cause)) {
    // Sent but not noted: the items go again, and the server ignores them.
    outbox_.reset();
    return failed("the record could not be written: " + cause);
  }
  failures_ = 0;
  if (!oneByOne_.empty() && batch.items.size() == 1 &&
      oneByOne_.front().drill == batch.items.front().drill &&
      oneByOne_.front().place == batch.items.front().place)
    oneByOne_.erase(oneByOne_.begin());
  if (transport_.changed) transport_.changed();
  schedule(0);  // more may wait
}

}  // namespace records::server
