#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture_stream.h"
#include "failure.h"
#include "frame_decoder.h"
#include "frame_log_sink.h"

namespace orvinel {

// Why a capture that another process cut short while it was read gave fewer bytes.
inline constexpr char kBecameShorter[] = "ended early: the file became shorter while it was read";

// What an input may be. The window cannot wait on a pipe or a device, so it
// takes regular files only, of any size (it reads in blocks, and the user
// can stop it); the export tool reads pipes and standard input ("-") too.
enum class InputAccess { RegularFiles, AnyStream };

struct ReadOutcome {
  Failure failure;  // why the input could not be read (whole)
  std::int64_t oversizeFrames = 0;
  SkippedLines longLines;  // of a hex-dump log, skipped for their length
  bool ok() const { return !failure; }
};

// Reads a capture in blocks through one CaptureStream into the decoder, so
// memory stays the same whatever the input's size. afterBlock(bytes read so
// far) runs after each block; false stops the reading there, which is no
// failure.
ReadOutcome ReadCaptureFile(const std::string& path, CaptureKind kind, FrameDecoder& decoder,
                            InputAccess access,
                            const std::function<bool(std::uint64_t)>& afterBlock = {});

}  // namespace orvinel
