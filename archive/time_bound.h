#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvinel {

// A bound of a time range as a person writes one, in milliseconds since 1970
// UTC: an ISO 8601 date ("2026-10-16", its midnight) or date-time in UTC
// ("2026-10-16T08:30", "…:05", a space for the "T", a "Z" after it), or a
// span back from `now` ("90m", "24h", "30d", "2w"; "s" for seconds).
std::optional<std::int64_t> ParseTimeBound(std::string_view text, std::int64_t now);

}  // namespace orvinel
