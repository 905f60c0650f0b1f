/*
 * Gives the real clock: each call reads std::chrono::steady_clock and returns whole milliseconds
 * since its epoch.
 */
#include "monotonic_clock.h"

#include <chrono>

namespace orvinel {

MonotonicClock SteadyClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace orvinel
