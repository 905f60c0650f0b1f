#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiss_deframer.h"
#include "load_listener.h"
#include "store.h"

namespace orvinel {

inline constexpr std::uint8_t kTimestampCommand = 9;

struct ReadResult {
  std::string failure;              // why the file could not be read; empty on success
  std::int64_t oversizeFrames = 0;  // frames skipped because they do not fit FrameBuf
  bool ok() const { return failure.empty(); }
};

// The frames of a whole capture: an unfinished frame at its end is dropped.
// Returns the number of frames skipped because they do not fit FrameBuf.
template <typename OnFrame>
std::int64_t CutKissFrames(const std::uint8_t* data, std::size_t size, Store& store,
                           OnFrame&& onFrame) {
  KissDeframer deframer;
  deframer.Feed(data, size, store, onFrame);
  return deframer.OversizeFrames();
}

// Decodes the frames of a whole capture and calls LoadFinished.
ReadResult DecodeKissCapture(std::string_view bytes, Store& store, LoadListener& listener);

// Reads the capture named by store.CurrentFile, decodes its frames and calls
// LoadFinished. A file that cannot be read decodes nothing and reports why.
ReadResult ReadKissFile(Store& store, LoadListener& listener);

}  // namespace orvinel
