#pragma once

#include <cstdint>
#include <optional>

#include "monotonic_clock.h"

namespace orvinel {

// Paces the window's refreshes during a flood of frames: at most one per
// interval. The clock is given, so the pacing can be tested without the
// machine's timing in it.
class RefreshPacer {
 public:
  using Clock = MonotonicClock;

  explicit RefreshPacer(std::int64_t interval, Clock clock = SteadyClock());

  // 0 when a refresh may come now, else the milliseconds until it may.
  std::int64_t Wait() const;
  void Refreshed() { last_ = clock_(); }
  // A new connection: its first frames are shown at once.
  void Restart() { last_.reset(); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  std::int64_t interval_;
  Clock clock_;
  std::optional<std::int64_t> last_;
};

}  // namespace orvinel
