#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kiss_deframer.h"
#include "load_listener.h"
#include "store.h"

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

// Reads one capture from bytes that arrive in blocks of any size, by the same
// rules as the whole-file readers: a KISS capture through the deframer, whose
// frames go to the frame decoders; a hex-dump log line by line. The kind is
// taken from the first bytes unless it is given. afterTelemetry runs after
// each call of the telemetry frame decoder, so a caller can take the record.
class CaptureStream {
 public:
  CaptureStream(Store& store, LoadListener& listener, CaptureKind kind,
                std::function<void()> afterTelemetry);

  void Feed(const std::uint8_t* data, std::size_t size);
  // The end of the input: a last log line without a line end still counts;
  // an unfinished KISS frame is dropped, as the whole-file reader drops it.
  void Finish();

  CaptureKind Kind() const { return kind_; }
  std::int64_t OversizeFrames() const { return deframer_.OversizeFrames(); }

 private:
  void DecideKind();
  void FeedKnown(const std::uint8_t* data, std::size_t size);
  void FeedLog(std::string_view text);
  void LogLine(std::string_view line);

  Store& store_;
  LoadListener& listener_;
  CaptureKind kind_;
  std::function<void()> afterTelemetry_;
  KissDeframer deframer_;
  std::string start_;  // the first bytes, while the kind is not known yet
  std::string line_;   // a log line that is not finished yet
};

}  // namespace orvinel
