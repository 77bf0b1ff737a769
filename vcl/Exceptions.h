// Errors that the platform raises. A handler does not catch them: the event
// that started it ends, the user is told, and the program goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No printer, or a print job that cannot start or go on.
class EPrinter : public Exception {
 public:
  using Exception::Exception;
};

// Integer division by zero in arithmetic on user input.
class EDivByZero : public Exception {
 public:
  using Exception::Exception;
};

// A whole number outside the signed 32-bit range.
class EIntOverflow : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
