// The KISS deframer, whole and streaming: on every input both give the same
// frames and the same count of frames that do not fit, whatever the blocks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiss_reader.h"

namespace {

struct Cut {
  std::vector<std::string> frames;
  std::int64_t oversize = 0;
};

std::string FrameIn(const orvinel::Store& store) {
  if (store.FrameLen < 1 || store.FrameLen > orvinel::kMaxFrameLen) std::abort();
  return {reinterpret_cast<const char*>(store.FrameBuf.data()) + 1,
          static_cast<std::size_t>(store.FrameLen)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block sizes, the rest is the capture.
  const std::size_t block = 1 + data[0] % 64;
  const std::uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;

  static orvinel::Store store;
  Cut whole;
  whole.oversize =
      orvinel::CutKissFrames(bytes, length, store, [&] { whole.frames.push_back(FrameIn(store)); });

  Cut streamed;
  orvinel::KissDeframer deframer;
  for (std::size_t at = 0, k = 0; at < length; ++k) {
    const std::size_t piece = std::min(length - at, k % 2 ? block : block * 3 + 1);
    deframer.Feed(bytes + at, piece, store, [&] { streamed.frames.push_back(FrameIn(store)); });
    at += piece;
  }
  streamed.oversize = deframer.OversizeFrames();
  if (streamed.frames != whole.frames || streamed.oversize != whole.oversize) std::abort();
  return 0;
}
