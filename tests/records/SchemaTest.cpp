// An older record file is brought up to the current schema with its rows.
#include "records/RecordFile.h"
#include "records/RecordWriter.h"
#include "records/Schema.h"
#include "tests/records/RecordFixture.h"

namespace {

TEST(RecordSchema, AnOlderFileIsMigratedWithItsRows) {
  recordtest::TempFolder home;
  const records::Location where = home.location();
  std::string cause;
  // The record file lives inside this folder, so the folder must exist before the database is
  // opened.
  ASSERT_TRUE(records::makeFolder(where.folder, cause));
  {
    // Opened in its own scope so that the database and the writer are closed before openRecordFile
    // reopens the same file.
    auto db = records::Database::open(where.file(), records::Database::Access::ReadWrite, cause);
    ASSERT_TRUE(db && db->configure(cause)) << cause;
    // The file is built at schema version 1, which gives openRecordFile below an older file to
    // bring up to date.
    ASSERT_EQ(records::prepareSchema(*db, cause, 1), records::SchemaState::Current) << cause;
    records::RecordWriter writer(*db);
    ASSERT_TRUE(writer.write({records::DrillStarted{5, "even", 10, {1000, 540}},
                              records::ProblemShown{5, 1, 56, 7, 8, 0, 1001},
                              records::WrongDigit{5, 1, "quotient", 9, 2001}},
                             cause))
        << cause;
  }
  auto opened = records::openRecordFile(where.file(), 0, records::now());
  ASSERT_TRUE(opened.db) << opened.cause;
  // Gives the first column of the first row, or -1 when the statement fails to prepare or yields
  // no row, so a failure shows as a mismatched value.
  auto number = [&](const char* sql) {
    records::Statement s = opened.db->prepare(sql, cause);
    return s && s.step() ? s.integer(0) : -1;
  };
  EXPECT_EQ(number("PRAGMA user_version"), records::currentSchemaVersion());
  EXPECT_EQ(number("SELECT count(*) FROM wrong_digits"), 1);
  EXPECT_EQ(number("SELECT count(*) FROM problems WHERE first_try = 0"), 1);
  // Some schema entry's SQL must name these columns of problems in this order, and exactly once.
  EXPECT_EQ(number("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%problems (dividend, "
                   "divisor, shown_ms, first_try)%'"),
            1);
}

}  // namespace
