// A file written whole or not at all: the content goes to a new temporary
// file beside the target, which takes the target's name only when complete.
// A failure, or leaving the scope without commit(), removes it, so an
// existing file is never spoilt and nothing half-written is left behind.
#pragma once

#include <optional>
#include <string>

namespace command {

class OutputFile {
 public:
  // Creates the temporary file; on failure returns nullopt and the cause.
  static std::optional<OutputFile> create(const std::string& target, std::string& cause);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  const std::string& target() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }

  // Gives the finished temporary file the target's name; false and the cause
  // when it cannot, and then nothing is left.
  bool commit(std::string& cause);
  void discard();

 private:
  OutputFile(std::string target, std::string temporary)
      : target_(std::move(target)), temporary_(std::move(temporary)) {}

  std::string target_;
  std::string temporary_;  // empty once committed or discarded
};

}  // namespace command
