/*
 * Picks the finest step of a fixed ladder that keeps the marks within the wanted label count, then
 * places a mark at each multiple of that step in the range, labelled from its UTC text.
 */
#include "time_axis.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "utc_time.h"

namespace orvinel {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

constexpr std::int64_t kSteps[] = {
    kSecond,     2 * kSecond, 5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond, kMinute,
    2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,        2 * kHour,
    3 * kHour,   6 * kHour,   12 * kHour,   kDay,         2 * kDay,     7 * kDay,     14 * kDay,
    28 * kDay,   56 * kDay,   112 * kDay,   364 * kDay,   728 * kDay,   1820 * kDay};

// Floors toward minus infinity, although % keeps the sign of time: -1500 at step 1000 has rest
// -500 and gives -2000.
std::int64_t FloorTo(std::int64_t time, std::int64_t step) {
  const std::int64_t rest = time % step;
  return rest < 0 ? time - rest - step : time - rest;
}

}  // namespace

std::vector<TimeTick> TimeTicks(std::int64_t from, std::int64_t until, int labels) {
  std::vector<TimeTick> ticks;
  if (until <= from || labels < 1) return ticks;
  const std::int64_t span = until - from;
  std::int64_t step = kSteps[std::size(kSteps) - 1];
  // Takes the first step that fits, finest first: a 3-hour span with 10 labels counts 18 steps at
  // 10 minutes, 12 at 15 and 6 at 30, so 30 minutes is chosen; when none fits, the largest step
  // stays.
  for (const std::int64_t candidate : kSteps)
    if (span / candidate <= labels) {
      step = candidate;
      break;
    }
  std::int64_t previousDay = 0;
  bool first = true;
  for (std::int64_t time = FloorTo(from, step) + (from % step == 0 ? 0 : step); time < until;
       time += step) {
    const std::string text = UtcTextOfTime(time);
    const std::int64_t day = FloorTo(time, kDay);
    std::string label;
    if (first || day != previousDay)
      label = time == day ? text.substr(0, 10) : text.substr(0, step < kMinute ? 19 : 16);
    else
      label = text.substr(11, step < kMinute ? 8 : 5);
    ticks.push_back({time, std::move(label)});
    previousDay = day;
    first = false;
  }
  return ticks;
}

}  // namespace orvinel
