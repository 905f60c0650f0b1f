#pragma once

#include <chrono>

namespace orvinel {

// The wait of a receiving thread, which another thread can end at once: a
// window's Disconnect does not wait out a poll or a connection attempt.
class WakeableWait {
 public:
  WakeableWait();
  ~WakeableWait();
  WakeableWait(const WakeableWait&) = delete;
  WakeableWait& operator=(const WakeableWait&) = delete;

  // Waits at most `timeout` for `fd` (none when fd < 0) to be ready for
  // `events`: 1 when it is, 0 when the time is up, -1 once woken or on an error.
  int operator()(int fd, short events, std::chrono::milliseconds timeout) const;
  // From any thread: this wait and every later one returns at once.
  void Wake();

 private:
  int wake_;
};

}  // namespace orvinel
