// A pupil's generated history into the school server's tables: the drill's
// events folded into rows as the local record would keep them, and sent
// with one COPY per table in one transaction a pupil (the server's triggers
// count the facts as they do for the outbox's rows). For filling a test or
// a benchmark server quickly; the program itself sends through its outbox.
#pragma once

#include <string>
#include <vector>

#include "records/Events.h"

typedef struct pg_conn PGconn;

namespace tools {

class ServerRows {
 public:
  // conninfo: a libpq connection string of a role that may write every row.
  ServerRows(const std::string& conninfo, std::string& cause);
  ~ServerRows();
  ServerRows(const ServerRows&) = delete;
  ServerRows& operator=(const ServerRows&) = delete;
  bool connected() const { return server_ != nullptr; }

  // The pupil (and its class) made known to the server; its rows follow.
  bool beginPupil(const std::string& pupil, const std::string& className, std::string& cause);
  void add(const std::vector<records::Event>& events);
  // How the rows reach the server: as the outbox sends them (a drill's
  // problems before the drill), or the drill first.
  enum class Arrival { ProblemsFirst, DrillsFirst };
  // The pupil's rows written, all or none.
  bool endPupil(Arrival arrival, std::string& cause);

 private:
  struct Problem {
    std::int64_t drill = 0;
    std::int32_t place = 0;
    records::ProblemShown shown;
    int wrongDigits = 0;
    std::int64_t answerMs = -1;  // none yet
  };
  void addProblem(const Problem& problem);

  PGconn* server_ = nullptr;
  std::string pupil_;  // as COPY text
  std::string drills_, problems_, wrongDigits_;  // COPY text rows
  std::vector<Problem> open_;  // of the drill under way
  records::DrillStarted started_;
};

}  // namespace tools
