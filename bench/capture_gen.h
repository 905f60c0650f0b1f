#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace orvinel::bench {

// A telemetry text of a plausible pass, 77 to 86 characters.
inline std::string TelemetryText(std::mt19937& random, int i) {
  const auto below = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  char text[128];
  std::snprintf(text, sizeof text, "TY-7,UTC %d,UP %d,%.3fV,%.4fA,%.4fA,OBC %.2fC,EPS %.2fC,%02d",
                1791966658 + 30 * i, 376258 + 30 * i, 8.05 + below(100) / 1000.0,
                below(3000) / 10000.0, (below(3000) - 1500) / 10000.0, 20 + below(500) / 100.0,
                19 + below(500) / 100.0, 1 + i % 3);
  return text;
}

// A satellite frame of the KISS reader's layout: command byte, 8 header bytes,
// the text, 4 trailing bytes (which now and then need escaping).
inline std::string SatelliteFrame(std::mt19937& random, int i) {
  std::string frame(1, '\0');
  frame += "\x9C\x6E\x98\x8A\x9A\x40\x61\x03";
  frame += TelemetryText(random, i);
  for (int k = 0; k < 4; ++k) frame += static_cast<char>(random() % 256);
  return frame;
}

inline void AppendKiss(std::string& out, const std::string& frame) {
  out += '\xC0';
  for (const char c : frame) {
    if (c == '\xC0')
      out += "\xDB\xDC";
    else if (c == '\xDB')
      out += "\xDB\xDD";
    else
      out += c;
  }
  out += '\xC0';
}

// Beacons as gr-satellites' KISS server sends them: a binary timestamp frame
// (command 9, milliseconds since 1970 in 8 bytes, big-endian) before each.
inline std::string MakeServerStream(int frames) {
  std::mt19937 random(11);
  std::string out;
  for (int i = 0; i < frames; ++i) {
    const std::int64_t milliseconds = 1792108800000 + 10 * std::int64_t{i};
    std::string stamp(1, '\x09');
    for (int shift = 56; shift >= 0; shift -= 8)
      stamp += static_cast<char>((milliseconds >> shift) & 0xFF);
    AppendKiss(out, stamp);
    AppendKiss(out, SatelliteFrame(random, i));
  }
  return out;
}

// A capture of at least minBytes: a timestamp frame before each beacon.
inline std::string MakeCapture(std::size_t minBytes) {
  std::mt19937 random(7);
  std::string out;
  out.reserve(minBytes + 256);
  for (int i = 0; out.size() < minBytes; ++i) {
    AppendKiss(out,
               "\x09"
               "2026-10-14 08:31:00");
    AppendKiss(out, SatelliteFrame(random, i));
  }
  return out;
}

// Large inputs written piece by piece, so their size is not held in memory;
// each returns the bytes written.
inline std::size_t WriteKissFile(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(3);
  std::size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    std::string chunk;
    AppendKiss(chunk,
               "\x09"
               "2026-10-14 08:31:00");
    AppendKiss(chunk, SatelliteFrame(random, i));
    out << chunk;
    written += chunk.size();
  }
  return written;
}

inline std::size_t WriteHexDumpFile(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(3);
  std::size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    const std::string frame = "\x82\x10" + SatelliteFrame(random, i).substr(1);
    std::string chunk =
        "2026-10-14 08:31:00.123\npdu_length = " + std::to_string(frame.size()) + "\n";
    for (std::size_t offset = 0; offset < frame.size(); offset += 16) {
      char row[24];
      std::snprintf(row, sizeof row, "%04zx:", offset);
      chunk += row;
      for (std::size_t k = offset; k < offset + 16 && k < frame.size(); ++k) {
        std::snprintf(row, sizeof row, " %02x", static_cast<unsigned char>(frame[k]));
        chunk += row;
      }
      chunk += '\n';
    }
    chunk += "***********************************\n";
    out << chunk;
    written += chunk.size();
  }
  return written;
}

// `records` beacons in passes as a station receives them: 60 beacons 10 s
// apart, a pass every 100 minutes, a binary timestamp before each.
inline std::size_t WritePassesFile(const std::string& path, int records) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(5);
  std::size_t written = 0;
  for (int i = 0; i < records; ++i) {
    const std::int64_t milliseconds =
        1791966600000 + std::int64_t{i / 60} * 6'000'000 + std::int64_t{i % 60} * 10'000;
    std::string stamp(1, '\x09');
    for (int shift = 56; shift >= 0; shift -= 8)
      stamp += static_cast<char>((milliseconds >> shift) & 0xFF);
    std::string chunk;
    AppendKiss(chunk, stamp);
    AppendKiss(chunk, SatelliteFrame(random, i));
    out << chunk;
    written += chunk.size();
  }
  return written;
}

}  // namespace orvinel::bench
