// The server's connections to PostgreSQL: a fixed number, shared by the
// request threads, each lent to one request at a time. A connection that
// broke (PostgreSQL restarted, the network cut) is opened again by the next
// request that borrows it; a request that finds none free within a moment
// is told to come back later, so a busy database slows the pupils' outboxes
// rather than piling up threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/server/Connection.h"

namespace server {

class DatabasePool {
 public:
  // What every connection needs once opened (statements prepared under
  // their names); a connection whose setup fails is not lent.
  using Setup = std::function<bool(records::server::Connection&, std::string& cause)>;
  DatabasePool(std::map<std::string, std::string> parameters, int size, Setup setup = {});

  class Lease {
   public:
    Lease(DatabasePool* pool, std::size_t slot) : pool_(pool), slot_(slot) {}
    Lease(Lease&& other) noexcept
        : pool_(std::exchange(other.pool_, nullptr)), slot_(other.slot_) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    records::server::Connection& operator*() const { return pool_->slots_[slot_]; }
    records::server::Connection* operator->() const { return &pool_->slots_[slot_]; }

   private:
    DatabasePool* pool_;
    std::size_t slot_;
  };

  // A connection, open; nullopt with the cause when none was free within
  // wait or opening failed.
  std::optional<Lease> borrow(std::chrono::milliseconds wait, std::string& cause);

  const std::map<std::string, std::string>& parameters() const { return parameters_; }

 private:
  void giveBack(std::size_t slot);

  std::map<std::string, std::string> parameters_;
  Setup setup_;
  std::vector<records::server::Connection> slots_;
  std::vector<std::size_t> free_;
  std::mutex mutex_;
  std::condition_variable returned_;
};

}  // namespace server
