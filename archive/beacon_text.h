#pragma once

#include <cstdint>
#include <string_view>

namespace orvinel {

// The telemetry text of an archived frame: what makes a beacon one beacon.
std::string_view BeaconText(std::string_view frame);

// A 31-bit hash of a telemetry text (of FNV-1a), under which the archive
// finds the beacons that may have it; the texts themselves decide. Small, so
// the index over it is small: more texts share one in a large archive, at
// the cost of one more text to compare.
std::int64_t TextKey(std::string_view text);

}  // namespace orvinel
