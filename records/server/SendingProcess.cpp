// posix_spawn with the read end of a pipe as the helper's standard input;
// the window keeps the write end (close-on-exec) and closes it at its end.
#include "records/server/SendingProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <thread>

#include "records/Recorder.h"

// Passed to posix_spawn, so the helper inherits the window's whole environment and finds the
// settings there the way settingsPaths() does.
extern char** environ;

namespace records::server {
namespace {

// How long the window's end waits for the helper before ending it.
constexpr auto HelperGrace = std::chrono::seconds(3);

}  // namespace

// The directory is cut at the last slash, which is kept. For example, a link target of
// /usr/bin/drimo gives /usr/bin/drimo-records.
std::string helperBesideProgram() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink does not terminate the buffer; the length it returns bounds the string instead. An
  // empty result means the program's own path could not be read.
  if (length <= 0) return {};
  std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1) + "drimo-records";
}

std::unique_ptr<SendingProcess> SendingProcess::start(Recorder& recorder,
                                                      const std::optional<Location>& location,
                                                      const std::string& helper,
                                                      std::ostream& errors) {
  // With no location or no settings file, nothing is started and nothing is said.
  if (!location) return nullptr;
  const LoadedSettings loaded = loadSettings(settingsPaths());
  if (!loaded.configured) return nullptr;
  // The outbox is filled before the settings are known to be usable, so the answers wait there
  // even when the helper is refused below.
  recorder.fillOutbox();
  const auto refuse = [&](const std::string& why) {
    errors << "drimo: school server: " << why
           << "; the answers wait in the record until it is mended\n"
           << std::flush;
    return nullptr;
  };
  if (!loaded.settings) return refuse(loaded.fault);

  int ends[2];
  // Both ends are close-on-exec so neither leaks into the helper; dup2 onto standard input clears
  // that flag on the copy, so only stdin survives the exec.
  if (::pipe2(ends, O_CLOEXEC) != 0) return refuse(std::string("no pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  const char* const argv[] = {helper.c_str(), "server", "send", "--follow", nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, helper.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return refuse("cannot start " + helper + ": " + std::strerror(spawned));
  }
  return std::unique_ptr<SendingProcess>(new SendingProcess(pid, ends[1]));
}

// Closing the pipe tells the helper to stop. The loop polls every 10 ms for up to HelperGrace;
// after that the helper is killed and reaped. An error from waitpid also ends the loop.
SendingProcess::~SendingProcess() {
  ::close(pipe_);
  const auto until = std::chrono::steady_clock::now() + HelperGrace;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace records::server
