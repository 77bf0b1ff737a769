// Every readable event table in scenarios/ runs on a fresh window with all
// invariants checked after each step; each table is one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/Events.h"
#include "fuzz/Harness.h"

namespace fuzz {
namespace {

// The tables are listed when the tests are discovered, before any test
// environment is set, so the folder is built in.
std::filesystem::path scenarioFolder() { return DRIMO_FUZZ_SCENARIOS; }

std::vector<std::string> scenarioNames() {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(scenarioFolder(), missing))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, HoldsEveryInvariant) {
  std::ifstream in(scenarioFolder() / (GetParam() + ".txt"));
  ASSERT_TRUE(in) << "cannot read " << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  try {
    runEvents(parseEvents(text.str()));
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, Scenario, testing::ValuesIn(scenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace fuzz
