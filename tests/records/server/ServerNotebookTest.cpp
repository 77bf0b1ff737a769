// A pupil's mistake notebook as a teacher reads it from the school server:
// the same rule as the pupil's own record, on the pupil's own days, and
// only for a pupil of the teacher's classes.
#include <chrono>

#include "records/server/ServerNotebook.h"
#include "tests/records/server/ServerFixture.h"

namespace records::server::testing {
namespace {

using namespace std::chrono;

class ServerNotebookTest : public ServerTest {
 protected:
  // A problem the pupil answered on a day, at 10:00 in Japan (01:00 UTC), in
  // a second and a half.
  void answered(const std::string& pupil, int place, int dividend, int divisor, Day day,
                bool firstTry) {
    const std::int64_t ms =
        duration_cast<milliseconds>((day + hours(1)).time_since_epoch()).count();
    std::string cause;
    EXPECT_TRUE(
        db.run("INSERT INTO drimo.problems (pupil, drill_id, place, dividend, divisor,"
               " quotient, remainder, shown_ms, first_try, answer_ms)"
               " VALUES ($1, 1, $2, $3::int, $4::int, $3::int / $4::int, $3::int % $4::int, $5,"
               " $6, 1500)",
               {pupil, std::to_string(place), std::to_string(dividend), std::to_string(divisor),
                std::to_string(ms), firstTry ? "true" : "false"},
               cause)
            .ok())
        << cause;
  }
};

TEST_F(ServerNotebookTest, ATeachersPupilsNotebookFollowsTheOwnRecordsRule) {
  const std::string pupil = addPupil("nb_ken", "3-1");
  const std::string teacher = addTeacher("nb_t1", "3-1");
  const std::string other = addTeacher("nb_t2", "3-2");
  std::string cause;
  const Day first = sys_days(year(2026) / December / 10);
  // A drill the answers below belong to, started on the first day and never
  // ended, as the server takes such a row.
  const std::int64_t startedMs = duration_cast<milliseconds>(first.time_since_epoch()).count();
  ASSERT_TRUE(db.run("INSERT INTO drimo.drills (pupil, id, kind, size, started_ms, started_offset,"
                     " finished) VALUES ($1, 1, 'remainder', 10, $2, 540, false)",
                     {pupil, std::to_string(startedMs)}, cause)
                  .ok())
      << cause;
  answered(pupil, 1, 27, 6, first, false);          // missed: due the next day
  answered(pupil, 2, 56, 7, first, true);           // never missed: not in the notebook
  answered(pupil, 3, 9, 3, first, false);           // missed, then right when due:
  answered(pupil, 4, 9, 3, first + days(1), true);  // one step up, due two days later
  answered(pupil, 5, 8, 4, first, false);           // missed, then right at every review: learnt
  int place = 6;
  for (int day : {1, 3, 7, 15}) answered(pupil, place++, 8, 4, first + days(day), true);

  Connection asTeacher = as(teacher);
  ASSERT_EQ(pupilReadable(asTeacher, pupil, cause), true) << cause;
  const auto facts = readPupilNotebook(asTeacher, pupil, first + days(1), {}, cause);
  ASSERT_TRUE(facts) << cause;
  ASSERT_EQ(facts->size(), 2u);
  EXPECT_EQ((*facts)[0].dividend, 27);  // due today comes first
  EXPECT_EQ((*facts)[0].place.due, first + days(1));
  EXPECT_EQ((*facts)[1].dividend, 9);
  EXPECT_EQ((*facts)[1].place.due, first + days(3));
  EXPECT_EQ((*facts)[1].lastMissed, first);

  const auto due = readPupilNotebook(asTeacher, pupil, first + days(1),
                                     {.dueOnly = true, .missedSince = std::nullopt}, cause);
  ASSERT_TRUE(due) << cause;
  EXPECT_EQ(due->size(), 1u);

  // Another class's teacher reads no such pupil.
  Connection asOther = as(other);
  EXPECT_EQ(pupilReadable(asOther, pupil, cause), false) << cause;
}

}  // namespace
}  // namespace records::server::testing
