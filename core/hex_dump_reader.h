#pragma once

#include <cstdint>
#include <string_view>

#include "frame_decoder.h"
#include "store.h"

namespace orvinel {

// The text read as a hexadecimal number, with or without a "0x" or "&H"
// prefix; 0 where it is none or does not fit 32 bits.
std::int32_t HexToLong(std::string_view text);

// Whether a line of a log gives the reception time: "20" first and ":" as
// its 14th character.
bool IsHexDumpTimeLine(std::string_view line);

// The frame a hex-dump log builds line by line: a frame length line sets its
// length, hex rows put their bytes at their offsets, and both stay until a
// later line changes them; a closing line hands the frame to the telemetry
// decoder. A time line sets the decoder's reception time. Any line may be
// several of these at once.
class HexDumpFrame {
 public:
  // One line of a log, without its line end. True when it was a closing line
  // and the telemetry decoder ran.
  bool ApplyLine(std::string_view line, FrameDecoder& decoder);

  // The bytes a log's rows may fill, offsets 0 to 512.
  static constexpr int kBytes = kMaxFrameLength + 1;
  std::uint8_t Byte(int offset) const { return bytes_[offset]; }
  std::int16_t Length() const { return length_; }

 private:
  void ApplyLengthLine(std::string_view line);
  void ApplyHexRow(std::string_view line);

  NumberedArray<std::uint8_t, kBytes> bytes_{};
  std::int16_t length_ = 0;
};

}  // namespace orvinel
