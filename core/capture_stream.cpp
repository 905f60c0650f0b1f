#include "capture_stream.h"

#include <algorithm>

#include "frame_decoders.h"
#include "hex_dump_reader.h"
#include "kiss_reader.h"

namespace orvinel {
namespace {

constexpr std::string_view kLengthMarker = "pdu_length";
constexpr std::size_t kTimeLineTell = 14;  // a time line shows itself by its 14th character
// A text log does not begin with this much blank; past it the bytes are a capture.
constexpr std::size_t kMaxLeadingBlank = 64 * 1024;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

CaptureKind KindFromStart(std::string_view start, bool complete) {
  std::size_t first = 0;
  while (first < start.size() && IsBlank(start[first])) ++first;
  if (first >= kMaxLeadingBlank) return CaptureKind::Kiss;
  if (first == start.size()) return complete ? CaptureKind::Kiss : CaptureKind::Unknown;

  const std::size_t lf = start.find('\n', first);
  const std::string_view line = start.substr(first, lf == std::string_view::npos ? lf : lf - first);
  if (line.substr(0, kLengthMarker.size()) == kLengthMarker || IsHexDumpTimeLine(line))
    return CaptureKind::HexDump;
  // A line that may still grow into one of the two leaves the kind open.
  const bool mayGrow = !complete && lf == std::string_view::npos;
  const bool mayBeLength =
      line.size() < kLengthMarker.size() && kLengthMarker.substr(0, line.size()) == line;
  const bool mayBeTime =
      line.size() < kTimeLineTell && std::string_view("20").substr(0, line.size()) ==
                                         line.substr(0, std::min<std::size_t>(line.size(), 2));
  return mayGrow && (mayBeLength || mayBeTime) ? CaptureKind::Unknown : CaptureKind::Kiss;
}

CaptureStream::CaptureStream(Store& store, LoadListener& listener, CaptureKind kind,
                             std::function<void()> afterTelemetry)
    : store_(store), listener_(listener), kind_(kind), afterTelemetry_(std::move(afterTelemetry)) {}

void CaptureStream::Feed(const std::uint8_t* data, std::size_t size) {
  if (kind_ != CaptureKind::Unknown) {
    FeedKnown(data, size);
    return;
  }
  start_.append(reinterpret_cast<const char*>(data), size);
  kind_ = KindFromStart(start_, false);
  if (kind_ == CaptureKind::Unknown) return;
  const std::string start = std::move(start_);
  start_.clear();
  FeedKnown(reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
}

void CaptureStream::FeedKnown(const std::uint8_t* data, std::size_t size) {
  if (kind_ == CaptureKind::HexDump) {
    FeedLog({reinterpret_cast<const char*>(data), size});
    return;
  }
  deframer_.Feed(data, size, store_, [this] {
    if (store_.FrameBuf[1] == kTimestampCommand) {
      DecodeTimestampFrame(store_);
    } else {
      DecodeTelemetryFrame(store_, listener_);
      afterTelemetry_();
    }
  });
}

void CaptureStream::FeedLog(std::string_view text) {
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::string_view piece = text.substr(0, lf);
    if (line_.size() < kMaxLogLine) line_.append(piece.substr(0, kMaxLogLine - line_.size()));
    lineBytes_ += piece.size();
    if (lf == std::string_view::npos) return;
    // A CR before the LF belongs to no line, as in the whole-file reader.
    std::string_view line = line_;
    if (lineBytes_ <= kMaxLogLine && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    LogLine(line);
    line_.clear();
    lineBytes_ = 0;
    text.remove_prefix(lf + 1);
  }
}

void CaptureStream::LogLine(std::string_view line) {
  if (ApplyHexDumpLine(store_, listener_, line)) afterTelemetry_();
}

void CaptureStream::Finish() {
  if (kind_ == CaptureKind::Unknown) {
    kind_ = KindFromStart(start_, true);
    const std::string start = std::move(start_);
    start_.clear();
    FeedKnown(reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
  }
  // The text after the last LF is the last line, empty or not.
  if (kind_ == CaptureKind::HexDump) {
    LogLine(line_);
    line_.clear();
    lineBytes_ = 0;
  }
}

}  // namespace orvinel
