#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "load_listener.h"
#include "store.h"

namespace orvinel {

inline constexpr std::uint8_t FEND = 0xC0;
inline constexpr std::uint8_t FESC = 0xDB;
inline constexpr std::uint8_t TFEND = 0xDC;
inline constexpr std::uint8_t TFESC = 0xDD;
inline constexpr std::uint8_t kTimestampCommand = 9;
inline constexpr int kMaxFrameLen = kFrameBufSize - 1;  // FrameBuf index 0 is not used by KISS

struct ReadResult {
  std::string failure;              // why the file could not be read; empty on success
  std::int64_t oversizeFrames = 0;  // frames skipped because they do not fit FrameBuf
  bool ok() const { return failure.empty(); }
};

// A frame is the run of bytes before each FEND; the piece after the last FEND
// is unfinished and dropped. Each non-empty piece is un-escaped in one pass into
// FrameBuf from index 1 on, FrameLen is set, and onFrame runs. A frame longer
// than kMaxFrameLen leaves FrameBuf and FrameLen untouched and is counted.
template <typename OnFrame>
std::int64_t CutKissFrames(const std::uint8_t* data, std::size_t size, Store& store,
                           OnFrame&& onFrame) {
  std::int64_t oversize = 0;
  const std::uint8_t* const end = data + size;
  const std::uint8_t* piece = data;
  while (piece < end) {
    const auto* fend = static_cast<const std::uint8_t*>(std::memchr(piece, FEND, end - piece));
    if (fend == nullptr) break;
    const std::size_t length = static_cast<std::size_t>(fend - piece);
    const auto* escape = static_cast<const std::uint8_t*>(std::memchr(piece, FESC, length));
    if (length == 0) {
      // Two FENDs in a row carry no frame.
    } else if (escape == nullptr) {
      if (length > static_cast<std::size_t>(kMaxFrameLen)) {
        ++oversize;
      } else {
        std::memcpy(store.FrameBuf.data() + 1, piece, length);
        store.FrameLen = static_cast<std::int16_t>(length);
        onFrame();
      }
    } else {
      // Only a FESC followed by TFEND or TFESC shortens the frame.
      std::size_t unescaped = length;
      for (const std::uint8_t* p = escape; p + 1 < fend; ++p)
        if (*p == FESC && (p[1] == TFEND || p[1] == TFESC)) {
          --unescaped;
          ++p;
        }
      if (unescaped > static_cast<std::size_t>(kMaxFrameLen)) {
        ++oversize;
      } else {
        std::uint8_t* out = store.FrameBuf.data() + 1;
        for (const std::uint8_t* p = piece; p < fend; ++p) {
          if (*p == FESC && p + 1 < fend && (p[1] == TFEND || p[1] == TFESC)) {
            *out++ = p[1] == TFEND ? FEND : FESC;
            ++p;
          } else {
            *out++ = *p;
          }
        }
        store.FrameLen = static_cast<std::int16_t>(unescaped);
        onFrame();
      }
    }
    piece = fend + 1;
  }
  return oversize;
}

// Reads the capture named by store.CurrentFile, decodes its frames and calls
// LoadFinished. A file that cannot be read decodes nothing and reports why.
ReadResult ReadKissFile(Store& store, LoadListener& listener);

}  // namespace orvinel
