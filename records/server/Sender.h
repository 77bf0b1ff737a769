// Sends the outbox to the school server on a thread of its own, so no key
// ever waits for the network. A round takes a batch, sends it in one
// transaction in one round trip, and takes it out of the outbox only after
// the server's COMMIT; every insert is ON CONFLICT DO NOTHING, so a batch
// sent again (a connection lost after the commit, the program killed
// before it noted the send) changes nothing. A server that cannot be
// reached is tried again later, less often the longer it stays away; the
// connection is held only while there is something to send.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "records/Location.h"
#include "records/server/Connection.h"
#include "records/server/Outbox.h"
#include "records/server/Settings.h"

namespace records::server {

class Sender {
 public:
  Sender(std::string recordPath, std::optional<Location> location, Settings settings,
         std::ostream& errors);
  ~Sender();
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // Items a round takes at most.
  static constexpr std::size_t BatchItems = 1000;

  void start();
  // Ends the thread's waits, the server's included; the destructor joins.
  void stop();
  // Stops the thread, then sends what waits now in rounds on the caller's
  // thread for at most within: the drill the window ended as it closed.
  void finish(std::chrono::milliseconds within);

  struct Round {
    bool ok = true;
    std::int64_t rows = 0;    // sent in this round
    bool more = false;        // a full batch: more may wait
    std::string fault;
  };
  // One round on the caller's thread (the sending thread's step; tests).
  Round sendRound();

  // When the thread tries next after a failure: doubles from a second up to
  // five minutes.
  static std::chrono::milliseconds backoff(int failures);

 private:
  bool connect(std::string& cause);
  Round sendEach(const Batch& refused);
  void report(const std::string& fault);
  void run();

  std::string path_;
  std::optional<Location> location_;
  Settings settings_;
  std::ostream& errors_;
  std::optional<Outbox> outbox_;
  Connection connection_;
  std::set<std::string> reported_;
  bool teacherRole_ = false;  // the connected role is a teacher's: nothing is sent

  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace records::server
