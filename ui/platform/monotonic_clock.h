#pragma once

#include <cstdint>
#include <functional>

namespace orvinel {

// Monotonic milliseconds. What measures time in the window takes one, so
// tests can give their own and leave the machine's timing out.
using MonotonicClock = std::function<std::int64_t()>;

MonotonicClock SteadyClock();

}  // namespace orvinel
