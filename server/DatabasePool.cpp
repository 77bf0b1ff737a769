#include "server/DatabasePool.h"

#include <libpq-fe.h>

namespace server {
namespace {

// How long a request waits on the database before it is answered "later":
// a restarted PostgreSQL is back within seconds, and the browser retries.
constexpr std::chrono::milliseconds StatementDeadline{10000};

}  // namespace

DatabasePool::DatabasePool(std::map<std::string, std::string> parameters, int size, Setup setup)
    : parameters_(std::move(parameters)),
      setup_(std::move(setup)),
      slots_(static_cast<std::size_t>(size)) {
  // A connection that cannot be opened quickly is not waited on by a pupil.
  if (!parameters_.count("connect_timeout")) parameters_["connect_timeout"] = "3";
  for (std::size_t slot = slots_.size(); slot > 0; --slot) free_.push_back(slot - 1);
}

DatabasePool::Lease::~Lease() {
  if (pool_) pool_->giveBack(slot_);
}

std::optional<DatabasePool::Lease> DatabasePool::borrow(std::chrono::milliseconds wait,
                                                        std::string& cause) {
  std::size_t slot = 0;
  {
    std::unique_lock lock(mutex_);
    if (!returned_.wait_for(lock, wait, [&] { return !free_.empty(); })) {
      cause = "every connection to the database is busy";
      return std::nullopt;
    }
    slot = free_.back();
    free_.pop_back();
  }
  Lease lease(this, slot);
  records::server::Connection& connection = slots_[slot];
  // A connection libpq already knows is broken is opened again.
  if (connection && PQstatus(connection.handle()) != CONNECTION_OK) connection.close();
  if (!connection) {
    connection = records::server::Connection::open(parameters_, cause);
    if (!connection) return std::nullopt;
    connection.deadline = StatementDeadline;
    if (setup_ && !setup_(connection, cause)) {
      connection.close();
      return std::nullopt;
    }
  }
  return lease;
}

void DatabasePool::giveBack(std::size_t slot) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(slot);
  }
  returned_.notify_one();
}

}  // namespace server
