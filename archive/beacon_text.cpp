/*
 * Finds a frame's telemetry text and hashes it into the key the archive indexes beacons by.
 */
#include "beacon_text.h"

#include "frame_decoder.h"

namespace orvinel {

std::string_view BeaconText(std::string_view frame) {
  return TelemetryText(
      {reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size())});
}

std::int64_t TextKey(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  // The top 31 bits keep the key nonnegative in an int64.
  return static_cast<std::int64_t>(hash >> 33);  // 31 bits: a small integer on disk
}

}  // namespace orvinel
