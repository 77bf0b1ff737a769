// An environment variable set for one scope, as it was afterwards: the
// settings and the record a helper program finds are those of its
// environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace records::server::testing {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace records::server::testing
