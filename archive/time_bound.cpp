/*
 * Turns a time bound typed by a person into milliseconds since 1970 UTC. A count with a unit
 * letter is taken back from `now`; any other text is made into "YYYY-MM-DD HH:MM:SS" and handed to
 * MillisecondsFromUtcText.
 */
#include "time_bound.h"

#include <charconv>
#include <string>

#include "utc_time.h"

namespace orvinel {
namespace {

std::optional<std::int64_t> SpanMilliseconds(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  std::int64_t unit = 0;
  switch (text.back()) {
    case 's':
      unit = 1000;
      break;
    case 'm':
      unit = 60'000;
      break;
    case 'h':
      unit = 3'600'000;
      break;
    case 'd':
      unit = 86'400'000;
      break;
    case 'w':
      unit = 604'800'000;
      break;
    default:
      return std::nullopt;
  }
  std::int64_t count = 0;
  const char* end = text.data() + text.size() - 1;
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  // The digits must run up to the unit letter, with no sign and no product above INT64_MAX; "90m"
  // gives 5,400,000.
  if (error != std::errc() || stop != end || count < 0 || count > INT64_MAX / unit)
    return std::nullopt;
  return count * unit;
}

}  // namespace

std::optional<std::int64_t> ParseTimeBound(std::string_view text, std::int64_t now) {
  if (const auto span = SpanMilliseconds(text)) return now - *span;
  std::string time(text);
  if (!time.empty() && time.back() == 'Z') time.pop_back();
  // "2026-10-16" becomes "2026-10-16 00:00:00"; "2026-10-16T08:30Z" becomes "2026-10-16 08:30:00".
  if (time.size() > 10 && time[10] == 'T') time[10] = ' ';
  if (time.size() == 10) time += " 00:00";
  if (time.size() == 16) time += ":00";
  return MillisecondsFromUtcText(time);
}

}  // namespace orvinel
