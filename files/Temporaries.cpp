#include "files/Temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

namespace files {
namespace {

constexpr std::string_view Prefix = ".drimo-";

// What the handler removes; written before `armed` is set, read only while it is.
struct Pending {
  std::atomic<int> armed{0};
  int dirFd = -1;
  char name[64] = {};
};
Pending pending;

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void removePendingAndRaise(int signal) {
  if (pending.armed.exchange(0) != 0) unlinkat(pending.dirFd, pending.name, 0);
  // Ends the process as the signal would have: the status a shell expects.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// The process that made a hidden name, or 0 when it is not one of ours.
pid_t ownerOf(std::string_view name) {
  if (!name.starts_with(Prefix)) return 0;
  name.remove_prefix(Prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ended(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void prepareSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = removePendingAndRaise;
    sigemptyset(&action.sa_mask);
    for (const int signal : CaughtSignals) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        sigaction(signal, &action, nullptr);
    }
    // Beyond a size limit a write fails with EFBIG instead of ending the process.
    struct sigaction old {};
    if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
      ::signal(SIGXFSZ, SIG_IGN);
  });
}

std::string temporaryName() {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static std::atomic<unsigned> counter{0};
    const unsigned seed = counter++ * 2654435761u ^ static_cast<unsigned>(getpid());
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name(Prefix);
  name += std::to_string(getpid()) + "-";
  for (const unsigned char b : bytes) name += Letters[b % (sizeof Letters - 1)];
  return name;
}

void removeOnSignal(int dirFd, const std::string& name) {
  if (name.size() >= sizeof pending.name) return;
  pending.armed = 0;
  pending.dirFd = dirFd;
  std::memcpy(pending.name, name.c_str(), name.size() + 1);
  pending.armed = 1;
}

void forgetOnSignal() { pending.armed = 0; }

void removeLeftovers(int dirFd) {
  const int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const pid_t pid = ownerOf(entry->d_name);
    if (pid == 0 || !ended(pid)) continue;
    // Only a regular file of this user's: never someone else's, never a link.
    struct stat st {};
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (geteuid() != 0 && st.st_uid != geteuid()) continue;
    unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace files
