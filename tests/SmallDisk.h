// A real, small tmpfs mounted over a folder for as long as the object lives,
// to fill up on purpose. Mounting needs root; elsewhere ok() is false and
// reason() says why, for the test to skip with.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
    if (geteuid() != 0) {
      reason_ = "mounting a small tmpfs needs root";
      return;
    }
    std::filesystem::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (ok()) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }

  // Fills the disk with one file until about `left` bytes are free.
  void fillLeaving(std::uintmax_t left) const {
    const std::uintmax_t space = std::filesystem::space(folder_).available;
    std::ofstream(folder_ / "filler") << std::string(space > left ? space - left : 0, 'f');
  }
  void empty() const { std::filesystem::remove(folder_ / "filler"); }

 private:
  std::filesystem::path folder_;
  std::string reason_;
};
