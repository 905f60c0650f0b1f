/*
 * Decodes frames arriving from a live KISS connection and writes a KISS recording of them at the
 * same time. Feed gives each telemetry frame a reception time, taken from the timestamp frame just
 * before it or else from the clock. It writes a timestamp frame into the recording only when that
 * time changes, so reading the recording back gives the same times.
 */
#include "live_capture.h"

#include <algorithm>
#include <chrono>

#include "utc_time.h"

namespace orvinel {

// Example: the frame 01 C0 02 is written as C0 01 DB DC 02 C0, and an empty frame as C0 C0.
void AppendKissFrame(std::string& out, const std::uint8_t* frame, std::size_t size) {
  out += static_cast<char>(FEND);
  const std::uint8_t* const end = frame + size;
  // Runs without FEND or FESC go in whole: most frames are one run.
  for (const std::uint8_t* at = frame;;) {
    const std::uint8_t* const special =
        std::find_if(at, end, [](std::uint8_t c) { return c == FEND || c == FESC; });
    out.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(special - at));
    if (special == end) break;
    out += static_cast<char>(FESC);
    out += static_cast<char>(*special == FEND ? TFEND : TFESC);
    at = special + 1;
  }
  out += static_cast<char>(FEND);
}

std::string CurrentUtcText() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return UtcTextFromMilliseconds(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

LiveCapture::LiveCapture(FrameDecoder& decoder, std::function<std::string()> utcNow)
    : decoder_(decoder), utcNow_(std::move(utcNow)) {}

void LiveCapture::StartAgain() {
  // The old deframer's oversize count is kept because the new one starts at zero; its unfinished
  // frame is dropped.
  oversize_ += deframer_.OversizeFrames();
  deframer_ = KissDeframer();
  afterTimestamp_ = false;
}

void LiveCapture::Feed(const std::uint8_t* data, std::size_t size, std::string& recording) {
  deframer_.Feed(data, size, [&](Frame frame) {
    // The deframer hands on only non-empty frames, so data[0] exists.
    if (frame.data[0] == kTimestampCommand) {
      decoder_.TakeTimestampFrame(frame);
      AppendKissFrame(recording, frame.data, static_cast<std::size_t>(frame.length));
      recordedTime_ = decoder_.RxTime();
      timeRecorded_ = true;
      // A timestamp frame applies only to the next telemetry frame; the frame after that takes the
      // clock again.
      afterTimestamp_ = true;
      return;
    }
    ++frames_;
    if (!afterTimestamp_) decoder_.SetRxTime(utcNow_());
    afterTimestamp_ = false;
    // Frames sharing one reception time share one stamp frame. It is written before them so that a
    // reader sets the time first.
    if (!timeRecorded_ || recordedTime_ != decoder_.RxTime()) {
      // The reception time as text, so the file reads back to the same time.
      std::string stamp(1, static_cast<char>(kTimestampCommand));
      stamp += decoder_.RxTime();
      AppendKissFrame(recording, reinterpret_cast<const std::uint8_t*>(stamp.data()), stamp.size());
      recordedTime_ = decoder_.RxTime();
      timeRecorded_ = true;
    }
    // The frame is recorded before the decoder sees it, whatever the decoder then makes of it.
    AppendKissFrame(recording, frame.data, static_cast<std::size_t>(frame.length));
    decoder_.TakeTelemetryFrame(frame);
  });
}

}  // namespace orvinel
