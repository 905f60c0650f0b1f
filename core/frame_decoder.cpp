#include "frame_decoder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "number_text.h"
#include "plain_number.h"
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

// Cuts the text at its commas into at most kChannelCount fields (the last
// one ends at the next comma or the text's end); gives their number. Eight
// bytes are looked at a time: a text holds about 80 bytes and 8 commas, so a
// byte-by-byte scan or a search per field costs more.
int SplitFields(std::string_view text, std::string_view* fields) {
  int count = 0;
  std::size_t start = 0;
  const auto endField = [&](std::size_t comma) {
    fields[count++] = text.substr(start, comma - start);
    start = comma + 1;
    return count == kChannelCount;
  };
  constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2C;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    // The top bit set in exactly the bytes that are commas.
    const std::uint64_t x = word ^ kCommas;
    for (std::uint64_t commas = ~(((x & kLow7) + kLow7) | x | kLow7); commas != 0;
         commas &= commas - 1)
      if (endField(at + static_cast<std::size_t>(__builtin_ctzll(commas)) / 8)) return count;
  }
  for (; at < text.size(); ++at)
    if (text[at] == ',' && endField(at)) return count;
  fields[count++] = text.substr(start);
  return count;
}

// The field of value channel K: each removal (every occurrence, in order),
// then the number read and scaled. The channel's removals and scale are
// known when compiling, so each search is made for its own text. A number
// beyond the range of a double, read or scaled, leaves the value at 0.
template <int K>
void DecodeValueField(std::string_view field, TlmRecord& slot, SourceDecimal& source) {
  constexpr const auto& channel = Channel(K);
  // Each removal reads the last one's result and writes to the other buffer;
  // a field is never longer than the text.
  char first[kMaxTelemetryFrame];
  char second[kMaxTelemetryFrame];
  if constexpr (!channel.removals[0].empty()) field = RemoveAll(field, channel.removals[0], first);
  if constexpr (!channel.removals[1].empty())
    field = RemoveAll(field, channel.removals[1], channel.removals[0].empty() ? first : second);
  const auto number = ReadPlainNumber(field, source) ? std::optional(source.of)
                                                     : LeadingNumberNotPlain(field, source);
  if (!number || !std::isfinite(*number * channel.scale)) return;
  slot.Value(K) = *number * channel.scale;
  constexpr int kScalePower = PowerOfTen(channel.scale);
  if constexpr (kScalePower != 0) ScaleSource(source, kScalePower, slot.Value(K));
}

// Value channels 1 to kChannelCount - 1, as far as the text has fields.
template <std::size_t... Index>
void DecodeValueFields(const std::string_view* fields, int fieldCount, TlmRecord& slot,
                       ValueSources& sources, std::index_sequence<Index...>) {
  ((static_cast<int>(Index) + 1 < fieldCount
        ? DecodeValueField<static_cast<int>(Index) + 1>(fields[Index + 1], slot, sources[Index])
        : void()),
   ...);
}

}  // namespace

std::string_view TelemetryText(Frame frame) {
  return FrameText(frame, kTelemetryTextStart, frame.length - 1 - kTrailingBytes);
}

FrameDecoder::FrameDecoder(RecordSink& records, FrameLogSink& log) : records_(records), log_(log) {}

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

  if (!records_.Wants()) return true;
  // The record is cleared first, so it never carries a value of an earlier
  // frame; the buffers of its texts are kept for the next one.
  TlmRecord& slot = record_;
  slot.RxTime.assign(rxTime_);
  slot.SatId.clear();
  slot.Values.fill(0);

  // One field per channel; a field the text lacks leaves 0.
  std::string_view fields[kChannelCount];
  const int fieldCount = SplitFields(text, fields);

  if (fieldCount > 0)
    AssignReplaced(slot.SatId, fields[0], kFramesSatelliteName, kKeptSatelliteName);
  DecodeValueFields(fields, fieldCount, slot, sources_,
                    std::make_index_sequence<static_cast<std::size_t>(kChannelCount - 1)>());
  records_.Take({slot, sources_, frame});
  return true;
}

}  // namespace orvinel
