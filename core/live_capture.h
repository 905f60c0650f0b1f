#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "frame_decoder.h"
#include "kiss_deframer.h"

namespace orvinel {

// How a pass is received, the same in the window and the tool: a lost
// source (a server, a device) is tried again this often, and so is an
// archive that cannot be written; a read takes at most this many bytes.
inline constexpr std::chrono::seconds kRetryInterval{5};
inline constexpr std::size_t kReadPiece = 256 * 1024;

// Frames as they arrive from a KISS server, decoded as a capture's frames
// are, and the capture file that records them. A satellite
// frame not directly after a timestamp frame gets the time of arrival (some
// servers send no timestamps). The recording holds every frame received as a
// KISS frame, and a timestamp frame of the reception time as text before a
// frame whenever that time has changed: read back by the KISS reader it gives
// the same records, times and log lines.
// The time now as a reception time, "YYYY-MM-DD HH:MM:SS" in UTC.
std::string CurrentUtcText();

class LiveCapture {
 public:
  // utcNow gives the current time as "YYYY-MM-DD HH:MM:SS".
  explicit LiveCapture(FrameDecoder& decoder, std::function<std::string()> utcNow = CurrentUtcText);

  // Decodes the frames that end in these bytes; the bytes to append to the
  // capture file go to `recording`.
  void Feed(const std::uint8_t* data, std::size_t size, std::string& recording);
  // A new connection starts with no unfinished frame.
  void StartAgain();

  // Satellite frames received, their timestamp frames not counted.
  std::int64_t FramesReceived() const { return frames_; }
  std::int64_t OversizeFrames() const { return oversize_ + deframer_.OversizeFrames(); }

 private:
  FrameDecoder& decoder_;
  std::function<std::string()> utcNow_;
  KissDeframer deframer_;
  bool afterTimestamp_ = false;
  std::string recordedTime_;  // the reception time the recording stands at
  bool timeRecorded_ = false;
  std::int64_t frames_ = 0;
  std::int64_t oversize_ = 0;  // of earlier connections
};

// Appends one frame in KISS framing: FEND, the escaped bytes, FEND.
void AppendKissFrame(std::string& out, const std::uint8_t* frame, std::size_t size);

}  // namespace orvinel
