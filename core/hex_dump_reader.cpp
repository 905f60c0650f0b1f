/*
 * Turns the lines of a hex-dump log into frames for the decoder. ApplyLine tests each line against
 * every kind it may be, so one line can set the length, the reception time and row bytes, and also
 * close the frame. The length and bytes stay in the HexDumpFrame between frames, so a frame whose
 * rows cover fewer offsets carries over bytes of an earlier one.
 */
#include "hex_dump_reader.h"

#include <cmath>
#include <limits>

#include "number_text.h"

namespace orvinel {
namespace {

constexpr std::string_view kLengthMarker = "pdu_length";
constexpr std::size_t kLengthColumn = 13;  // the length starts at the 14th character
constexpr std::size_t kTimeColonColumn = 13;
constexpr std::size_t kRxTimeChars = 19;
constexpr std::string_view kClosingRun = "*********************************";  // 33
constexpr int kBytesPerRow = 16;

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

void HexDumpFrame::ApplyLengthLine(std::string_view line) {
  // A line of 13 characters or fewer gives no number and leaves length_ as it was; so does a
  // number outside the 16-bit range.
  const auto number = LeadingNumber(line.size() > kLengthColumn ? line.substr(kLengthColumn) : "");
  if (!number) return;
  const double rounded = std::nearbyint(*number);  // a half goes to the even neighbour
  if (rounded >= std::numeric_limits<std::int16_t>::min() &&
      rounded <= std::numeric_limits<std::int16_t>::max())
    length_ = static_cast<std::int16_t>(rounded);
}

// Token 0 is the row's offset, tokens 1 to 16 its byte values.
void HexDumpFrame::ApplyHexRow(std::string_view line) {
  // The offset token is everything before the first blank, with its colons dropped: "0010:" is
  // read as 16.
  std::size_t blank = line.find(' ');
  std::string offsetText;
  for (const char c : line.substr(0, blank))
    if (c != ':') offsetText += c;
  const std::int64_t offset = HexToLong(offsetText);

  // Each byte token runs to the next blank, and the token after the last blank runs to the line's
  // end, where the loop stops. For "0010: 41 42", bytes 16 and 17 become 0x41 and 0x42.
  for (int j = 0; j < kBytesPerRow && blank != std::string_view::npos; ++j) {
    const std::size_t start = blank + 1;
    blank = line.find(' ', start);
    const std::int32_t value = HexToLong(line.substr(start, blank - start));
    const std::int64_t position = offset + j;
    // Values outside 0 to 255 and positions outside the buffer are skipped without ending the row.
    if (value >= 0 && value <= 255 && position >= 0 && position < kBytes)
      bytes_[static_cast<int>(position)] = static_cast<std::uint8_t>(value);
  }
}

std::int32_t HexToLong(std::string_view text) {
  const auto secondIs = [&](char upper) {
    return text.size() >= 2 && (text[1] == upper || text[1] == upper + ('a' - 'A'));
  };
  std::optional<double> number;
  // Every form is rewritten with an "&H" prefix before LeadingNumber reads it: "0x1F" and "1F"
  // both become "&H1F".
  if (text.size() >= 2 && text[0] == '0' && secondIs('X'))
    number = LeadingNumber(std::string("&H").append(text.substr(2)));
  else if (text.size() >= 2 && text[0] == '&' && secondIs('H'))
    number = LeadingNumber(text);
  else
    number = LeadingNumber(std::string("&H").append(text));
  // No number, or one beyond 32 bits after rounding, gives 0, the same as the text "0".
  if (!number) return 0;
  const double rounded = std::nearbyint(*number);
  if (rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(rounded);
}

bool IsHexDumpTimeLine(std::string_view line) {
  return StartsWith(line, "20") && line.size() > kTimeColonColumn && line[kTimeColonColumn] == ':';
}

bool HexDumpFrame::ApplyLine(std::string_view line, FrameDecoder& decoder) {
  if (line.find(kLengthMarker) != std::string_view::npos) ApplyLengthLine(line);
  if (IsHexDumpTimeLine(line)) decoder.SetRxTime(line.substr(0, kRxTimeChars));
  if (StartsWith(line, "00")) ApplyHexRow(line);
  // True is returned even when TakeTelemetryFrame rejects the frame's length.
  if (line.find(kClosingRun) == std::string_view::npos) return false;
  // Offset 0 is the frame's KISS command byte's place, so the text starts at 10.
  decoder.TakeTelemetryFrame(Frame{bytes_.data() + 1, length_});
  return true;
}

}  // namespace orvinel
