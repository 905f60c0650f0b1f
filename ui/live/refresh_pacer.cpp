#include "refresh_pacer.h"

#include <algorithm>
#include <chrono>

namespace orvinel {

RefreshPacer::RefreshPacer(std::int64_t interval, Clock clock)
    : interval_(interval), clock_(std::move(clock)) {}

std::int64_t RefreshPacer::Wait() const {
  if (!last_) return 0;
  return std::max<std::int64_t>(0, *last_ + interval_ - clock_());
}

RefreshPacer::Clock RefreshPacer::SteadyClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace orvinel
