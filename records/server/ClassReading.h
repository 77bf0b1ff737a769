// What a teacher reads of a class on the school's server: the pupils with
// their practice and first-try rate over a period, the class's facts as the
// map of hard facts counts them, and any one pupil's own figures, counted by
// the server with the same day arithmetic as the pupil's own record (UTC
// milliseconds moved by the offset in minutes kept beside them). Who may read
// what is the server's business (its grants and row-level security); these
// only ask, every statement with its values as parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Events.h"
#include "records/Progress.h"
#include "records/ProgressPeriods.h"
#include "records/server/Connection.h"

namespace records::server {

struct PupilPractice {
  std::string pupil;  // the pupil's login role
  std::int64_t drills = 0;
  std::int64_t problems = 0;  // answered
  std::int64_t seconds = 0;
  // The finished drills' problems and those right at the first try, as the
  // results showed them.
  std::int64_t finishedProblems = 0;
  std::int64_t firstTry = 0;
  // Rounded; nothing without a finished drill.
  std::optional<int> ratePercent() const;
};

struct ClassFigures {
  Day first;  // the period's first and last day
  Day last;
  std::vector<PupilPractice> pupils;  // every pupil of the class, by name
  std::vector<FactCount> facts;       // answered in the period, by dividend and divisor
  std::vector<MissedFact> mostMissed;  // with the day anyone of the class last missed it
};

// The classes the connected role may read, by name: a teacher's own, every
// class for the administrator. Nothing (and the cause) on failure.
std::optional<std::vector<std::string>> readableClasses(Connection& server, std::string& cause);

// A class over the period that ends on the day of now.
std::optional<ClassFigures> readClass(Connection& server, const std::string& className,
                                      const ProgressPeriod& period, const Moment& now,
                                      std::string& cause);

// One pupil's own figures, as the page draws them from a pupil's record.
std::optional<ProgressFigures> readPupilProgress(Connection& server, const std::string& pupil,
                                                 const ProgressPeriod& period, const Moment& now,
                                                 std::string& cause);

}  // namespace records::server
