#include "frame_decoder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "text_helpers.h"
#include "utc_time.h"

namespace orvinel {
namespace {

constexpr int kMinTelemetryFrame = 90;
constexpr int kMaxTelemetryFrame = 99;
constexpr int kTelemetryTextStart = 9;  // the frame's byte that starts the text
constexpr int kTrailingBytes = 4;
constexpr std::size_t kRxTimeChars = 19;
constexpr int kBinaryTimestampFrame = 9;  // command byte and 8 bytes of milliseconds
// 9999-12-31 23:59:59.999: later times do not fit the 19 characters of a reception time.
constexpr std::uint64_t kLastBinaryMilliseconds = 253402300799999;

// Bytes first to last of the frame (counted from 0) as text.
std::string_view FrameText(Frame frame, int first, int last) {
  if (last < first) return {};
  return {reinterpret_cast<const char*>(frame.data) + first,
          static_cast<std::size_t>(last - first + 1)};
}

// A number beyond the range of a double, read or scaled, leaves the field at 0.
void StoreNumber(double& field, std::string_view text, double scale = 1.0) {
  const auto number = LeadingNumber(text);
  if (number && std::isfinite(*number * scale)) field = *number * scale;
}

}  // namespace

std::string_view TelemetryText(Frame frame) {
  return FrameText(frame, kTelemetryTextStart, frame.length - 1 - kTrailingBytes);
}

FrameDecoder::FrameDecoder(RecordSink& records, LoadListener& log) : records_(records), log_(log) {}

void FrameDecoder::TakeKissFrame(Frame frame) {
  if (frame.length >= 1 && frame.data[0] == kTimestampCommand)
    TakeTimestampFrame(frame);
  else
    TakeTelemetryFrame(frame);
}

void FrameDecoder::TakeTimestampFrame(Frame frame) {
  if (frame.length == kBinaryTimestampFrame && frame.data[1] == 0) {
    std::uint64_t milliseconds = 0;
    for (int i = 1; i < kBinaryTimestampFrame; ++i)
      milliseconds = milliseconds << 8 | frame.data[i];
    if (milliseconds <= kLastBinaryMilliseconds) {
      AssignUtcText(rxTime_, milliseconds);
      return;
    }
  }
  rxTime_.assign(FrameText(frame, 1, frame.length - 1).substr(0, kRxTimeChars));
}

bool FrameDecoder::TakeTelemetryFrame(Frame frame) {
  const int length = frame.length;
  if (length < kMinTelemetryFrame || length > kMaxTelemetryFrame) return false;
  const std::string_view text = TelemetryText(frame);
  ++telemetryFrames_;
  log_.AppendFrameLog(rxTime_, text);

  TlmRecord* const record = records_.NextRecord();
  if (record == nullptr) return true;
  // The record is cleared first, so it never carries a value of an earlier
  // frame; the buffers of its texts are kept for the next one.
  TlmRecord& slot = *record;
  slot.RxTime.assign(rxTime_);
  slot.SatId.clear();
  slot.Values.fill(0);

  // One field per channel; a field the text lacks leaves 0.
  std::string_view fields[kChannelCount];
  int fieldCount = 0;
  for (std::size_t start = 0, at = 0;; ++at) {
    if (at == text.size() || text[at] == ',') {
      fields[fieldCount++] = text.substr(start, at - start);
      if (at == text.size() || fieldCount == kChannelCount) break;
      start = at + 1;
    }
  }

  // Each step works in buffers on the stack: a field is never longer than the text.
  char first[kMaxTelemetryFrame];
  char second[kMaxTelemetryFrame];
  if (fieldCount > 0) AssignReplaced(slot.SatId, fields[0], "TY-7", "TY-4");
  for (int k = 1; k < fieldCount; ++k) {
    // Each removal reads the last one's result and writes to the other buffer.
    std::string_view field = fields[k];
    bool intoSecond = false;
    for (const std::string_view removal : Channel(k).removals)
      if (!removal.empty()) {
        field = RemoveAll(field, removal, intoSecond ? second : first);
        intoSecond = !intoSecond;
      }
    StoreNumber(slot.Value(k), field, Channel(k).scale);
  }
  records_.RecordComplete(frame);
  return true;
}

}  // namespace orvinel
