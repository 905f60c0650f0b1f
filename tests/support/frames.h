#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvinel::testing {

inline constexpr std::string_view kWorkedText =
    "TY-7,UTC 1541406896,UP 1234567,8.231V,0.1234A,-0.0456A,OBC 23.50C,EPS 21.25C,1";

// A satellite frame as a KISS reader sees it: command byte 0, eight header
// bytes, the text, four trailing bytes. Its length is 13 + text length.
inline std::string SatelliteFrame(std::string_view text) {
  return std::string(1, '\0') + "HEADER01" + std::string(text) + "\x11\x22\x33\x44";
}

// A satellite frame whose text is `text` padded with '9' in a tenth field so
// the frame has exactly `length` bytes.
inline std::string SatelliteFrameOfLength(std::string_view text, std::size_t length) {
  std::string padded(text);
  if (13 + padded.size() < length) padded += "," + std::string(length - 14 - padded.size(), '9');
  return SatelliteFrame(padded);
}

inline std::string TimestampFrame(std::string_view time) {
  return "\x09" + std::string(time);
}

// The timestamp frame gr-satellites sends: milliseconds in 8 bytes, big-endian.
inline std::string BinaryTimestampFrame(std::uint64_t milliseconds) {
  std::string frame(1, '\x09');
  for (int shift = 56; shift >= 0; shift -= 8)
    frame += static_cast<char>(milliseconds >> shift & 0xFF);
  return frame;
}

// KISS framing of one frame: escaped, FEND before and after.
inline std::string Kiss(std::string_view frame) {
  std::string out = "\xC0";
  for (const char c : frame) {
    if (c == '\xC0')
      out += "\xDB\xDC";
    else if (c == '\xDB')
      out += "\xDB\xDD";
    else
      out += c;
  }
  return out + "\xC0";
}

}  // namespace orvinel::testing

namespace orvinel::testing {

// The telemetry text of beacon i: every channel carries a value derived from i.
inline std::string BeaconText(int i) {
  return "TY-7,UTC " + std::to_string(1541406896 + 30 * i) + ",UP " + std::to_string(1000 + i) +
         ",8." + std::to_string(100 + i % 900) + "V,0." + std::to_string(1000 + i % 9000) +
         "A,-0." + std::to_string(2000 + i % 8000) + "A,OBC 2" + std::to_string(i % 10) +
         ".5C,EPS 1" + std::to_string(i % 10) + ".25C," + std::to_string(i % 4);
}

// A capture of `count` beacons, each after a timestamp frame; times from 08:00:00 on.
inline std::string CaptureOf(int count, int first = 1) {
  std::string bytes;
  for (int i = first; i < first + count; ++i) {
    const int second = 8 * 3600 + 30 * i;
    char time[32];
    std::snprintf(time, sizeof time, "2018-11-05 %02d:%02d:%02d", second / 3600 % 24,
                  second / 60 % 60, second % 60);
    bytes += Kiss(TimestampFrame(time)) + Kiss(SatelliteFrameOfLength(BeaconText(i), 95));
  }
  return bytes;
}

// Beacons first to first + count - 1 as gr-satellites serves them, 30 s
// apart: a binary timestamp before each.
inline std::string ServerStream(int first, int count) {
  std::string bytes;
  for (int i = first; i < first + count; ++i)
    bytes += Kiss(BinaryTimestampFrame(1541406896000 + 30000ull * static_cast<unsigned>(i))) +
             Kiss(SatelliteFrameOfLength(BeaconText(i), 95));
  return bytes;
}

}  // namespace orvinel::testing
