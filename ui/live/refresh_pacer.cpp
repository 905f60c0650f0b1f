/*
 * Computes how long a refresh must still wait. Example: last 1000, interval 100, now 1060 gives
 * 40.
 */
#include "refresh_pacer.h"

#include <algorithm>

namespace orvinel {

RefreshPacer::RefreshPacer(std::int64_t interval, Clock clock)
    : interval_(interval), clock_(std::move(clock)) {}

std::int64_t RefreshPacer::Wait() const {
  if (!last_) return 0;
  return std::max<std::int64_t>(0, *last_ + interval_ - clock_());
}

}  // namespace orvinel
