#include "files/Temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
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

// This machine, this boot and this process namespace, as eight hex digits:
// a hash of the boot id (new at every boot), the host name and the
// namespace's inode.
std::string hostMark() {
  static const std::string mark = [] {
    std::string seed;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), seed);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    seed += host;
    struct stat ns {};
    if (stat("/proc/self/ns/pid", &ns) == 0) seed += std::to_string(ns.st_ino);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char c : seed) hash = (hash ^ c) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return std::string(text);
  }();
  return mark;
}

struct Owner {
  std::string_view host;
  pid_t pid = 0;  // 0: not a hidden name of ours
};

// ".drimo-HOST-PID-XXXXXX" taken apart.
Owner ownerOf(std::string_view name) {
  if (!name.starts_with(Prefix)) return {};
  name.remove_prefix(Prefix.size());
  const std::size_t dash = name.find('-');
  if (dash != 8) return {};
  Owner owner{name.substr(0, 8), 0};
  name.remove_prefix(9);
  const std::size_t pidEnd = name.find('-');
  if (pidEnd == 0 || pidEnd == std::string_view::npos || pidEnd > 9 || name.size() != pidEnd + 7)
    return {};
  for (const char c : name.substr(0, pidEnd)) {
    if (c < '0' || c > '9') return {};
    owner.pid = owner.pid * 10 + (c - '0');
  }
  return owner;
}

bool ended(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

// A temporary of another machine or namespace: its writer is gone when
// nobody holds its lock and it has lain unchanged for an hour.
bool abandoned(int dirFd, const char* name, const struct stat& st) {
  if (std::time(nullptr) - st.st_mtime < 3600) return false;
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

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
  if (getentropy(bytes, sizeof bytes) != 0) {
    static std::atomic<unsigned> counter{0};
    const unsigned seed = counter++ * 2654435761u ^ static_cast<unsigned>(getpid());
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name(Prefix);
  name += hostMark() + "-" + std::to_string(getpid()) + "-";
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

void holdWhileWriting(int fd) { (void)flock(fd, LOCK_EX | LOCK_NB); }

void removeLeftovers(int dirFd) {
  const int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const Owner owner = ownerOf(entry->d_name);
    if (owner.pid == 0) continue;
    const bool here = owner.host == hostMark();
    if (here && !ended(owner.pid)) continue;
    // Only a regular file of this user's: never someone else's, never a link.
    struct stat st {};
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (geteuid() != 0 && st.st_uid != geteuid()) continue;
    if (!here && !abandoned(dirFd, entry->d_name, st)) continue;
    unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace files
