/*
 * Decides whether a capture is KISS or a hex-dump log and passes it to the frame decoder block by
 * block. While the kind is unknown, bytes gather in start_ until kKindWindow are held or Finish is
 * called; DecideKind then replays them through FeedKnown. After that, KISS bytes go to the
 * deframer, and log text is split into lines, each of which goes to the hex-dump frame reader. A
 * line split across blocks is held in line_ until it is finished. Finish must follow the last
 * Feed, both to decide the kind of a short input and to pass on its last line.
 */
#include "capture_stream.h"

namespace orvinel {
namespace {

constexpr std::string_view kLengthMarker = "pdu_length";
constexpr std::uint8_t kFend = 0xC0;
// How many non-blank lines at the start may come before a log shows itself
// (a header or two of the receiver's printout).
constexpr int kLinesLookedAt = 8;

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \r") == std::string_view::npos;
}

}  // namespace

CaptureKind KindOfCapture(std::string_view start) {
  start = start.substr(0, kKindWindow);
  // Any FEND byte in the window makes the capture KISS, even when the text also looks like a log.
  if (start.find(static_cast<char>(kFend)) != std::string_view::npos) return CaptureKind::Kiss;
  int looked = 0;
  while (!start.empty() && looked < kLinesLookedAt) {
    const std::size_t lf = start.find('\n');
    std::string_view line = start.substr(0, lf);
    start.remove_prefix(lf == std::string_view::npos ? start.size() : lf + 1);
    if (IsBlankLine(line)) continue;
    ++looked;
    // A non-blank line always holds at least one character, so back() has something to look at.
    if (line.back() == '\r') line.remove_suffix(1);
    if (line.find(kLengthMarker) != std::string_view::npos || IsHexDumpTimeLine(line))
      return CaptureKind::HexDump;
  }
  return CaptureKind::Kiss;
}

CaptureStream::CaptureStream(FrameDecoder& decoder, CaptureKind kind)
    : decoder_(decoder), kind_(kind) {}

void CaptureStream::Feed(const std::uint8_t* data, std::size_t size) {
  if (kind_ != CaptureKind::Unknown) {
    FeedKnown(data, size);
    return;
  }
  start_.append(reinterpret_cast<const char*>(data), size);
  if (start_.size() >= kKindWindow) DecideKind();
}

void CaptureStream::DecideKind() {
  kind_ = KindOfCapture(start_);
  // Moving the text out first lets start_ give up its memory before the replay. The kind is known
  // from here on, so later Feeds never come back here.
  const std::string start = std::move(start_);
  start_.clear();
  start_.shrink_to_fit();
  FeedKnown(reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
}

void CaptureStream::FeedKnown(const std::uint8_t* data, std::size_t size) {
  if (kind_ == CaptureKind::HexDump) {
    FeedLog({reinterpret_cast<const char*>(data), size});
    return;
  }
  deframer_.Feed(data, size, [this](Frame frame) { decoder_.TakeKissFrame(frame); });
}

void CaptureStream::FeedLog(std::string_view text) {
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::size_t length = lf == std::string_view::npos ? text.size() : lf;
    // The check counts the part already held plus this piece. A line spread over many blocks is
    // therefore caught as soon as it passes the limit, and its held bytes are freed.
    if (!skippingLine_ && line_.size() + length > kLongestLogLine) SkipLongLine();
    if (lf == std::string_view::npos) {
      if (!skippingLine_) line_.append(text);
      return;
    }
    if (skippingLine_) {
      skippingLine_ = false;
    } else {
      // A CR before the LF belongs to no line, so CR LF logs read like LF logs.
      std::string_view line = text.substr(0, lf);
      // A line split across blocks is joined in line_ before it is read.
      if (!line_.empty()) line = line_.append(line);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      LogLine(line);
      line_.clear();
    }
    ++lineNumber_;
    text.remove_prefix(lf + 1);
  }
}

void CaptureStream::SkipLongLine() {
  skippingLine_ = true;
  line_.clear();
  line_.shrink_to_fit();
  if (longLines_.numbers.size() < SkippedLines::kNumbersKept)
    longLines_.numbers.push_back(lineNumber_);
  ++longLines_.count;
}

void CaptureStream::LogLine(std::string_view line) {
  logFrame_.ApplyLine(line, decoder_);
}

void CaptureStream::Finish() {
  if (kind_ == CaptureKind::Unknown) DecideKind();
  // The text after the last LF is the last line, empty or not.
  if (kind_ == CaptureKind::HexDump && !skippingLine_) {
    LogLine(line_);
    line_.clear();
  }
}

}  // namespace orvinel
