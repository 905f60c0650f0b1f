// The KISS deframer, whole and streaming: on every input both give the same
// frames and the same count of frames that do not fit, whatever the blocks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiss_deframer.h"

namespace {

struct Cut {
  std::vector<std::string> frames;
  std::int64_t oversize = 0;
};

std::string Text(orvinel::Frame frame) {
  if (frame.length < 1 || frame.length > orvinel::kMaxFrameLength) std::abort();
  return {reinterpret_cast<const char*>(frame.data), static_cast<std::size_t>(frame.length)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block sizes, the rest is the capture.
  const std::size_t block = 1 + data[0] % 64;
  const std::uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;

  Cut whole;
  orvinel::KissDeframer atOnce;
  atOnce.Feed(bytes, length, [&](orvinel::Frame frame) { whole.frames.push_back(Text(frame)); });
  whole.oversize = atOnce.OversizeFrames();

  Cut streamed;
  orvinel::KissDeframer deframer;
  for (std::size_t at = 0, k = 0; at < length; ++k) {
    const std::size_t piece = std::min(length - at, k % 2 ? block : block * 3 + 1);
    deframer.Feed(bytes + at, piece,
                  [&](orvinel::Frame frame) { streamed.frames.push_back(Text(frame)); });
    at += piece;
  }
  streamed.oversize = deframer.OversizeFrames();
  if (streamed.frames != whole.frames || streamed.oversize != whole.oversize) std::abort();
  return 0;
}
