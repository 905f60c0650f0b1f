#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame_decoder.h"
#include "hex_dump_reader.h"
#include "kiss_deframer.h"

namespace orvinel {

enum class CaptureKind { Unknown, Kiss, HexDump };

// A capture's kind is decided on its first bytes, this many or all it has.
inline constexpr std::size_t kKindWindow = 64 * 1024;

// The kind of a capture from its first kKindWindow bytes (or all of a shorter
// file): an FEND byte there makes a KISS capture; else a frame-length line
// ("pdu_length") or a reception-time line among the first few non-blank
// lines (blank: space, CR, LF) makes a hex-dump log; anything else is a KISS
// capture.
CaptureKind KindOfCapture(std::string_view start);

// Reads one capture from bytes that arrive in blocks of any size, whatever
// their size giving the same frames: a KISS capture through the deframer; a
// hex-dump log line by line (a CR before the LF belongs to no line). The
// frames go to the decoder. The kind is taken from the first bytes unless it
// is given.
class CaptureStream {
 public:
  CaptureStream(FrameDecoder& decoder, CaptureKind kind);

  void Feed(const std::uint8_t* data, std::size_t size);
  // The end of the input: a last log line without a line end still counts;
  // an unfinished KISS frame is dropped.
  void Finish();

  CaptureKind Kind() const { return kind_; }
  std::int64_t OversizeFrames() const { return deframer_.OversizeFrames(); }

 private:
  void DecideKind();
  void FeedKnown(const std::uint8_t* data, std::size_t size);
  void FeedLog(std::string_view text);
  void LogLine(std::string_view line);

  FrameDecoder& decoder_;
  CaptureKind kind_;
  KissDeframer deframer_;
  HexDumpFrame logFrame_;
  std::string start_;  // the first bytes, while the kind is not known yet
  std::string line_;   // a log line that is not finished yet
};

}  // namespace orvinel
