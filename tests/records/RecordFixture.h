// Helpers shared by the record's tests: a temporary folder standing in for
// XDG_DATA_HOME (a test never touches the real home), and a recorder writing
// into a database in memory on the test's own thread.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "records/Reading.h"
#include "records/Recorder.h"

namespace recordtest {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/drimo-records-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  records::Location location() const { return {path_ + "/drimo"}; }

 private:
  std::string path_;
};

// A clock that moves 100 ms at every reading, from 2026-12-17 15:00 in Japan.
inline std::function<records::Moment()> steppingClock() {
  auto ms = std::make_shared<std::int64_t>(1'797'487'200'000LL);
  return [ms] { return records::Moment{*ms += 100, 9 * 60}; };
}

}  // namespace recordtest
