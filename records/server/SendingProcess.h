// How the window sends to the school server without a cost to anyone who
// has none: without a settings file nothing happens at all. With one, the
// recorder fills the outbox, and `drimo-records server send --follow` is
// started beside the window to send it; the window itself never loads the
// network client. The helper sends until its standard input, a pipe from
// the window, closes: when the window ends, however it ends.
#pragma once

#include <sys/types.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "records/Location.h"
#include "records/server/Settings.h"

namespace records {

class Recorder;

namespace server {

class SendingProcess {
 public:
  // Started before the recorder (it must know to fill the outbox before it
  // writes). The settings are those of settingsPaths(), which the helper
  // finds the same way in the environment it inherits. helper is the
  // drimo-records program; nullptr when nothing is started, having said
  // why when settings exist but cannot be used.
  static std::unique_ptr<SendingProcess> start(Recorder& recorder,
                                               const std::optional<Location>& location,
                                               const std::string& helper, std::ostream& errors);
  // Closes the pipe and waits a moment for the helper to end.
  ~SendingProcess();
  SendingProcess(const SendingProcess&) = delete;
  SendingProcess& operator=(const SendingProcess&) = delete;

  pid_t pid() const { return pid_; }

 private:
  SendingProcess(pid_t pid, int pipe) : pid_(pid), pipe_(pipe) {}
  pid_t pid_;
  int pipe_;
};

// drimo-records beside the running program (the same folder), never found
// through PATH.
std::string helperBesideProgram();

}  // namespace server
}  // namespace records
