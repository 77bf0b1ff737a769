// Sends the record's outbox to a drimo-server's batch API (POST /api/batch)
// through the page's fetch: the browser's counterpart of Sender, which
// speaks to PostgreSQL itself. One request at a time; items leave the
// outbox only after the server answered 200 (its inserts ignore rows it
// holds, so a batch sent twice changes nothing). A server away or busy is
// tried again later, less often the longer it stays away; a session gone
// (401) stops the sending until the pupil logs in again, the answers kept.
// Nothing here waits: each step runs in a turn of the caller's event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/server/Outbox.h"

namespace records::server {

class ApiSender {
 public:
  struct Transport {
    // Posts a batch's JSON; answered later with the HTTP status, 0 when no
    // answer came (offline, the connection cut).
    std::function<void(const std::string& body, std::function<void(int status)> answered)> post;
    // Runs the task in a turn of its own, ms milliseconds from now.
    std::function<void(int ms, std::function<void()> task)> after;
    // The record file was changed (items taken out): the page keeps it.
    std::function<void()> changed;
    // The server no longer knows the session: the pupil logs in again.
    std::function<void()> loggedOut;
  };

  ApiSender(std::string recordPath, Transport transport);
  ApiSender(const ApiSender&) = delete;
  ApiSender& operator=(const ApiSender&) = delete;

  // Answers were written: a round in a moment, unless one is under way or
  // a retry is waiting.
  void wake();
  // A round now, even where a retry was waiting (the network is back, the
  // pupil logged in again).
  void retryNow();

  // Items a request carries at most, and the body's most bytes (the
  // server takes up to 1 MiB).
  static constexpr std::size_t BatchItems = 500;
  static constexpr std::size_t MostBody = 900 * 1024;
  // From the first answer written to the round that sends it: the answers
  // of a few seconds go in one request.
  static constexpr int WakeDelayMs = 1500;
  // The wait before the next try after failures in a row: doubles from two
  // seconds up to five minutes.
  static int backoffMs(int failures);

  // What a page may show: failures in a row, and the last one's cause.
  int failures() const { return failures_; }
  const std::string& lastFault() const { return lastFault_; }
  bool loggedOut() const { return loggedOut_; }

 private:
  void schedule(int ms);
  void round();
  // Reads the next request's items: the first of those refused one at a
  // time, else a batch of up to limit_ items that fits in a body.
  bool readNext(Batch& batch, std::string& body, std::string& cause);
  void answered(const Batch& batch, int status);
  // An item the server refuses on its own leaves the outbox unsent, noted.
  void refusedAlone(const Batch& batch, int status);
  void failed(const std::string& fault);
  void taken(const Batch& batch);

  std::string path_;
  Transport transport_;
  std::optional<Outbox> outbox_;
  std::size_t limit_ = BatchItems;
  std::vector<OutboxItem> oneByOne_;  // a refused batch's items, sent alone
  bool inFlight_ = false;
  bool scheduled_ = false;
  bool loggedOut_ = false;
  std::uint64_t generation_ = 0;  // a newer schedule cancels an older one
  int failures_ = 0;
  std::string lastFault_;
  // Answers given after the sender is gone are dropped.
  std::shared_ptr<ApiSender*> self_ = std::make_shared<ApiSender*>(this);
};

}  // namespace records::server
