#include "live_capture.h"

#include <chrono>

#include "frame_decoders.h"
#include "kiss_reader.h"

namespace orvinel {

void AppendKissFrame(std::string& out, const std::uint8_t* frame, std::size_t size) {
  out += static_cast<char>(FEND);
  for (std::size_t k = 0; k < size; ++k) {
    if (frame[k] == FEND) {
      out += static_cast<char>(FESC);
      out += static_cast<char>(TFEND);
    } else if (frame[k] == FESC) {
      out += static_cast<char>(FESC);
      out += static_cast<char>(TFESC);
    } else {
      out += static_cast<char>(frame[k]);
    }
  }
  out += static_cast<char>(FEND);
}

std::string CurrentUtcText() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return UtcTextFromMilliseconds(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

LiveCapture::LiveCapture(Store& store, LoadListener& listener, std::function<std::string()> utcNow)
    : store_(store), listener_(listener), utcNow_(std::move(utcNow)) {}

void LiveCapture::StartAgain() {
  oversize_ += deframer_.OversizeFrames();
  deframer_ = KissDeframer();
  afterTimestamp_ = false;
}

void LiveCapture::Record(std::string& recording) const {
  AppendKissFrame(recording, store_.FrameBuf.data() + 1, static_cast<std::size_t>(store_.FrameLen));
}

void LiveCapture::Feed(const std::uint8_t* data, std::size_t size, std::string& recording,
                       const std::function<void()>& afterTelemetry) {
  deframer_.Feed(data, size, store_, [&] {
    if (store_.FrameBuf[1] == kTimestampCommand) {
      DecodeTimestampFrame(store_);
      Record(recording);
      recordedTime_ = store_.CurrentRxTime;
      timeRecorded_ = true;
      afterTimestamp_ = true;
      return;
    }
    ++frames_;
    if (!afterTimestamp_) store_.CurrentRxTime = utcNow_();
    afterTimestamp_ = false;
    if (!timeRecorded_ || recordedTime_ != store_.CurrentRxTime) {
      // The reception time as text, so the file reads back to the same time.
      std::string stamp(1, static_cast<char>(kTimestampCommand));
      stamp += store_.CurrentRxTime;
      AppendKissFrame(recording, reinterpret_cast<const std::uint8_t*>(stamp.data()), stamp.size());
      recordedTime_ = store_.CurrentRxTime;
      timeRecorded_ = true;
    }
    Record(recording);
    DecodeTelemetryFrame(store_, listener_);
    afterTelemetry();
  });
}

}  // namespace orvinel
