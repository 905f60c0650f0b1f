#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame_decoder.h"
#include "hex_dump_reader.h"
#include "kiss_deframer.h"

namespace orvinel {

enum class CaptureKind { Unknown, Kiss, HexDump };

// A capture's kind is decided on its first bytes, this many or all it has.
inline constexpr std::size_t kKindWindow = 64 * 1024;

// A log line longer than this is no frame dump (a dump line is under 100
// bytes): it is skipped unread, so memory stays bounded whatever the input.
inline constexpr std::size_t kLongestLogLine = 16 << 20;
inline constexpr char kLongLineText[] = "is longer than 16 MiB; it was skipped";

// The log lines a reading skipped for their length: how many, and the
// numbers (from 1) of the first few.
struct SkippedLines {
  static constexpr std::size_t kNumbersKept = 10;
  std::int64_t count = 0;
  std::vector<std::int64_t> numbers;
};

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
// is given. A log line longer than kLongestLogLine is skipped and counted.
class CaptureStream {
 public:
  CaptureStream(FrameDecoder& decoder, CaptureKind kind);

  void Feed(const std::uint8_t* data, std::size_t size);
  // The end of the input: a last log line without a line end still counts;
  // an unfinished KISS frame is dropped.
  void Finish();

  CaptureKind Kind() const { return kind_; }
  std::int64_t OversizeFrames() const { return deframer_.OversizeFrames(); }
  const SkippedLines& LongLines() const { return longLines_; }

 private:
  void DecideKind();
  void FeedKnown(const std::uint8_t* data, std::size_t size);
  void FeedLog(std::string_view text);
  void LogLine(std::string_view line);
  void SkipLongLine();

  FrameDecoder& decoder_;
  CaptureKind kind_;
  KissDeframer deframer_;
  HexDumpFrame logFrame_;
  std::string start_;            // the first bytes, while the kind is not known yet
  std::string line_;             // a log line that is not finished yet
  std::int64_t lineNumber_ = 1;  // of the log line being read
  bool skippingLine_ = false;    // the line being read is too long: its rest is passed over
  SkippedLines longLines_;
};

}  // namespace orvinel
