#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvinel {

// Milliseconds since 1970 as a reception time, "YYYY-MM-DD HH:MM:SS" in UTC.
std::string UtcTextFromMilliseconds(std::uint64_t milliseconds);
// The same of a signed time, as the archive keeps them; one before 1970 is
// written as 1970's first millisecond.
inline std::string UtcTextOfTime(std::int64_t milliseconds) {
  return UtcTextFromMilliseconds(static_cast<std::uint64_t>(milliseconds < 0 ? 0 : milliseconds));
}
// The same into `out`, which keeps its room.
void AssignUtcText(std::string& out, std::uint64_t milliseconds);

// A reception time written as UtcTextFromMilliseconds writes one, back to
// milliseconds since 1970; none for any other text, so that the two are each
// other's inverse.
std::optional<std::int64_t> MillisecondsFromUtcText(std::string_view text);

}  // namespace orvinel
