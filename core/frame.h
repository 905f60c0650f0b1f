#pragma once

#include <cstdint>

namespace orvinel {

// A frame as the readers hand it on: `length` bytes from `data` on, the
// KISS command byte first. A hex-dump log states its frames' lengths itself,
// so a length may exceed the bytes given; decoders read only within the
// lengths they accept.
struct Frame {
  const std::uint8_t* data;
  int length;
};

// The KISS command byte of a frame that carries the reception time.
inline constexpr std::uint8_t kTimestampCommand = 9;
// The longest frame kept; longer ones are skipped and counted.
inline constexpr int kMaxFrameLength = 512;

}  // namespace orvinel
