// The local side of sending: what waits in the record's outbox, read as
// the server's insert statements, and taken out once the server has
// committed it. Its own connection to the record file, beside the
// recorder's; it never creates a file or brings one up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/server/BatchJson.h"
#include "records/server/Connection.h"

namespace records::server {

struct OutboxItem {
  std::int64_t drill = 0;
  std::int32_t place = 0;  // 0: the drill's own row
};

struct Batch {
  std::vector<OutboxItem> items;
  BatchRows content;        // the items' rows
  std::vector<Step> steps;  // BEGIN, an insert a table, COMMIT
  std::int64_t rows = 0;    // the rows the inserts carry
};

struct OutboxState {
  std::int64_t waiting = 0;
  std::optional<std::int64_t> lastSentMs;
  std::int64_t sentRows = 0;
  std::optional<std::int64_t> lastFaultMs;
  std::string lastFault;
};

class Outbox {
 public:
  // Opens the record at path when it is there and holds an outbox;
  // nullopt otherwise (cause empty when there is simply nothing yet).
  static std::optional<Outbox> open(const std::string& path, std::string& cause);

  // Up to limit items, oldest drills first is not promised: the server
  // takes rows in any order. An item whose rows are gone (the record was
  // forgotten meanwhile) is in the batch with no rows, so it is cleared.
  bool read(std::size_t limit, Batch& batch, std::string& cause);
  // The batch of the items given (those of a batch the server refused, one
  // at a time).
  bool readItems(std::vector<OutboxItem> items, Batch& batch, std::string& cause);
  // The server committed the batch: its items leave the outbox.
  bool sent(const Batch& batch, const Moment& at, std::string& cause);
  // The batch's items leave the outbox unsent (a teacher's computer).
  bool drop(const Batch& batch, std::string& cause);
  bool failed(const Moment& at, const std::string& fault, std::string& cause);
  std::optional<OutboxState> state(std::string& cause);

 private:
  explicit Outbox(Database db) : db_(std::move(db)) {}
  Statement& statement(int which, std::string& cause);

  Database db_;
  std::vector<Statement> statements_;
};

}  // namespace records::server
