#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace orvinel::testing {

// A tiny tmpfs of its own, for what a full disk does to a write. Mounting
// needs root; without it Available() is false and Why() says so.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(std::size_t bytes = 256 * 1024) {
    if (::geteuid() != 0) {
      why_ = "mounting a small filesystem needs root (scripts/test runs this as root)";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir_.Root().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFilesystem() {
    if (mounted_) ::umount2(dir_.Root().c_str(), MNT_DETACH);
  }
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool Available() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const TempDir& Dir() const { return dir_; }

  // Takes every free byte, so the next write fails with ENOSPC.
  void Fill() const {
    std::ofstream filler(dir_.Path("filler"), std::ios::binary);
    const std::vector<char> block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    filler.close();
    // What is left after the last whole block.
    std::ofstream tail(dir_.Path("filler-tail"), std::ios::binary);
    while (tail.put('f')) tail.flush();
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
  std::string why_;
};

// Runs as another user while alive, so the folder's rights apply to a root test.
class EffectiveUser {
 public:
  explicit EffectiveUser(uid_t uid) : previous_(::geteuid()) { active_ = ::seteuid(uid) == 0; }
  ~EffectiveUser() {
    if (active_) (void)::seteuid(previous_);
  }
  EffectiveUser(const EffectiveUser&) = delete;
  EffectiveUser& operator=(const EffectiveUser&) = delete;
  bool Active() const { return active_; }

 private:
  uid_t previous_;
  bool active_ = false;
};

inline constexpr uid_t kNobody = 65534;

}  // namespace orvinel::testing
