#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame.h"
#include "frame_log_sink.h"
#include "record_sink.h"

namespace orvinel {

// The satellite identifier the frames write as TY-7 is kept as TY-4, in
// every record and in the archive.
inline constexpr std::string_view kFramesSatelliteName = "TY-7";
inline constexpr std::string_view kKeptSatelliteName = "TY-4";

// The one place frames become records. It holds the reception time in
// force, which timestamp frames (and the time lines of a hex-dump log) set
// and which carries from file to file of a batch. Each telemetry frame's
// text goes to the frame log, its beacon to the record sink as a value.
class FrameDecoder {
 public:
  FrameDecoder(RecordSink& records, FrameLogSink& log);

  // A frame of a KISS capture or connection: command byte 9 is a timestamp
  // frame, any other goes to the telemetry decoder.
  void TakeKissFrame(Frame frame);
  // Makes the frame's text (at most 19 characters) the reception time in
  // force. A 9-byte frame whose first byte after the command is NUL carries
  // the time as big-endian milliseconds since 1970 instead, as gr-satellites
  // writes it; one after the year 9999 is read as text.
  void TakeTimestampFrame(Frame frame);
  // Takes a satellite frame of 90 to 99 bytes: logs its telemetry text and
  // fills a record from the text's comma-separated fields. A field the text
  // lacks, or cannot give, is 0. False for a frame of another length.
  bool TakeTelemetryFrame(Frame frame);

  void SetRxTime(std::string_view time) { rxTime_.assign(time); }
  const std::string& RxTime() const { return rxTime_; }
  // Telemetry frames taken so far, kept or not.
  std::int64_t TelemetryFrames() const { return telemetryFrames_; }

 private:
  RecordSink& records_;
  FrameLogSink& log_;
  std::string rxTime_;
  // The beacon being decoded; its buffers are kept for the next one.
  TlmRecord record_;
  ValueSources sources_;
  std::int64_t telemetryFrames_ = 0;
};

// The telemetry text of a satellite frame the decoder takes: the bytes
// between the frame's header and its trailer.
std::string_view TelemetryText(Frame frame);

}  // namespace orvinel
