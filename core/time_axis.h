#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvinel {

// A mark on a time axis in UTC: where it stands, in milliseconds since 1970,
// and its label: the date where the day changes ("2026-10-16", with the time
// of day when the mark is not at midnight), else the time of day ("08:30",
// with seconds when the marks are less than a minute apart).
struct TimeTick {
  std::int64_t time;
  std::string label;
};

// Marks at a round step (seconds, minutes, hours, days, weeks) over
// [from, until), as many as fit `labels` labels along the axis, at least one
// step apart.
std::vector<TimeTick> TimeTicks(std::int64_t from, std::int64_t until, int labels);

}  // namespace orvinel
