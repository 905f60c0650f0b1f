#pragma once

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace orvinel::testing {

// A pseudo-terminal pair standing in for a TNC on a serial port: what the
// test writes to the master comes out of the device at Path(). The test keeps
// the device open too, so it stays while the program under test opens and
// closes it.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[128] = {};
    if (::openpty(&master_, &device_, name, nullptr, nullptr) != 0) return;
    path_ = name;
    // A program the test starts must not hold the TNC's end: it could never hang up.
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(device_, F_SETFD, FD_CLOEXEC);
  }
  ~PseudoTerminal() {
    Close();
    if (device_ >= 0) ::close(device_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& Path() const { return path_; }

  // Sends the bytes in pieces of `piece` bytes, a pause after each so they
  // arrive apart.
  void Send(const std::string& bytes, std::size_t piece) const {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      const std::size_t size = std::min(piece, bytes.size() - at);
      if (::write(master_, bytes.data() + at, size) != static_cast<ssize_t>(size)) return;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // The TNC goes away: the device hangs up for its readers.
  void Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int device_ = -1;
  std::string path_;
};

}  // namespace orvinel::testing
