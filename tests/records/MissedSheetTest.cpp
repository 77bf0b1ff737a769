// The missed sheet: its problems are the notebook's facts, due ones first,
// printed through the panel like every other sheet; an empty notebook is
// said, not printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include "app/Form1.h"
#include "app/SheetFit.h"
#include "app/SheetOrder.h"
#include "command/NotebookSheet.h"
#include "tests/records/NotebookRecord.h"
#include "vcl/PrinterRecorder.h"

namespace {

using Fact = std::pair<int, int>;

struct Printed {
  std::vector<Fact> problems;  // as printed, in order
  std::size_t jobs = 0;
  std::string error;
};

Printed print(const app::SheetOrder& order) {
  vcl::TPrinterRecorder printer;
  auto form = std::make_unique<app::TForm1>();
  form->Printer.SetBackend(&printer);
  Printed out;
  form->OnError = [&](const std::string& message) { out.error = message; };
  form->Dispatch([&] { order.applyTo(*form); });
  out.jobs = printer.endedJobs().size();
  for (std::int32_t k = 0; k < form->Sheet.PrintCount; ++k) {
    const core::TProblem& p = form->Tables.Problems.at(static_cast<std::size_t>(k));
    out.problems.emplace_back(p.Dividend, p.Divisor);
  }
  return out;
}

class MissedSheet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(record_.written()) << record_.cause(); }
  static app::SheetOrder order() {
    app::SheetOrder o;
    o.kind = app::SheetKind::Missed;
    o.answers = true;
    o.seed = 5;
    return o;
  }
  void fill(app::SheetOrder& o) {
    const auto cause = command::fillNotebookFacts(o, record_.file(), notebooktest::notebookToday());
    EXPECT_FALSE(cause) << *cause;
  }
  notebooktest::NotebookRecordFile record_;
};

TEST_F(MissedSheet, ItsProblemsAreTheNotebooksDueOnesFirst) {
  app::SheetOrder o = order();
  fill(o);
  EXPECT_EQ(o.factsDue, 4);
  const Printed printed = print(o);
  EXPECT_EQ(printed.error, "");
  EXPECT_EQ(printed.jobs, 2u);  // questions and answers
  ASSERT_EQ(printed.problems.size(), 5u);
  const std::set<Fact> due{{7, 2}, {6, 2}, {9, 3}, {60, 9}};
  EXPECT_EQ(std::set<Fact>(printed.problems.begin(), printed.problems.begin() + 4), due);
  EXPECT_EQ(printed.problems.back(), (Fact{8, 4}));

  // A count takes the due ones first.
  o.count = 3;
  for (const Fact& f : print(o).problems) EXPECT_TRUE(due.contains(f));
  // Only the due ones.
  app::SheetOrder dueOnly = order();
  dueOnly.dueOnly = true;
  fill(dueOnly);
  const std::vector<Fact> dueSheet = print(dueOnly).problems;
  EXPECT_EQ(std::set<Fact>(dueSheet.begin(), dueSheet.end()), due);
}

TEST_F(MissedSheet, AnEmptyNotebookIsSaidNotPrinted) {
  app::SheetOrder o = order();
  o.missedSince = handmade::date(2026, 12, 5);
  fill(o);
  EXPECT_TRUE(o.facts.empty());
  const auto said = app::sheetRefusal(o, app::PageSize{4000, 6000, 600});
  ASSERT_TRUE(said);
  EXPECT_NE(said->find("まちがいノート"), std::string::npos);

  // No record at all is an empty notebook too.
  app::SheetOrder none = order();
  EXPECT_FALSE(command::fillNotebookFacts(none, record_.folder() + "/none.sqlite3",
                                          notebooktest::notebookToday()));
  EXPECT_TRUE(app::emptyNotebook(none));
}

// A sheet only reads: a damaged record is said to be damaged and left where
// it is, exactly as it was, with nothing set beside it.
TEST_F(MissedSheet, ADamagedRecordIsSaidAndNeverMoved) {
  const std::string file = record_.folder() + "/damaged.sqlite3";
  const std::string noise(8192, '\x5a');
  std::ofstream(file, std::ios::binary) << noise;
  app::SheetOrder o = order();
  const auto cause = command::fillNotebookFacts(o, file, notebooktest::notebookToday());
  ASSERT_TRUE(cause);
  EXPECT_NE(cause->find("damaged"), std::string::npos) << *cause;
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == noise);
  for (const auto& entry : std::filesystem::directory_iterator(record_.folder()))
    EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
}

// Whose notebook: a record file named (which must be there), a pupil by
// name (with no school server configured, said so), or the account's own.
TEST_F(MissedSheet, WhoseRecordIsChosenInOnePlace) {
  app::SheetOrder fromFile = order();
  EXPECT_FALSE(command::fillMissedSheet(fromFile, {.file = record_.file(), .pupil = {}, .own = {}},
                                        notebooktest::notebookToday()));
  EXPECT_EQ(fromFile.facts.size(), 5u);

  app::SheetOrder own = order();
  EXPECT_FALSE(command::fillMissedSheet(own, {.file = {}, .pupil = {}, .own = record_.file()},
                                        notebooktest::notebookToday()));
  EXPECT_EQ(own.facts.size(), 5u);

  app::SheetOrder missing = order();
  const auto noFile = command::fillMissedSheet(
      missing, {.file = record_.folder() + "/none.sqlite3", .pupil = {}, .own = record_.file()},
      notebooktest::notebookToday());
  ASSERT_TRUE(noFile);
  EXPECT_NE(noFile->find("none.sqlite3"), std::string::npos) << *noFile;

  // No records.conf anywhere: neither a child here nor a server to ask.
  const std::string config = record_.folder() + "/config";
  const char* realConfig = std::getenv("XDG_CONFIG_HOME");
  const char* realSystem = std::getenv("DRIMO_SYSTEM_CONFIG");
  const std::string keptConfig = realConfig ? realConfig : "",
                    keptSystem = realSystem ? realSystem : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DRIMO_SYSTEM_CONFIG", (config + "/none.conf").c_str(), 1);
  app::SheetOrder pupil = order();
  const auto noServer = command::fillMissedSheet(pupil, {.file = {}, .pupil = "はなこ", .own = {}},
                                                 notebooktest::notebookToday());
  realConfig ? setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  realSystem ? setenv("DRIMO_SYSTEM_CONFIG", keptSystem.c_str(), 1)
             : unsetenv("DRIMO_SYSTEM_CONFIG");
  ASSERT_TRUE(noServer);
  EXPECT_NE(noServer->find("はなこ"), std::string::npos) << *noServer;
  EXPECT_NE(noServer->find("サーバーも設定されていません"), std::string::npos) << *noServer;
}

}  // namespace
