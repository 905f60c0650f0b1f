#include "pass_decoding.h"

namespace orvinel {

PassDecoding::PassDecoding(int room, bool archiving, const std::string& rxTime,
                           RecordingFile& recording, std::function<std::string()> utcNow)
    : room_(room),
      archiving_(archiving),
      recording_(recording),
      capture_(decoder_, std::move(utcNow)) {
  decoder_.SetRxTime(rxTime);
}

void PassDecoding::Feed(const std::uint8_t* data, std::size_t size) {
  recorded_.clear();
  capture_.Feed(data, size, recorded_);
  recording_.Append(recorded_);
}

TlmRecord* PassDecoding::NextRecord() {
  if (room_ > 0) {
    --room_;
    filling_ = &block_.read.records.emplace_back();
    return filling_;
  }
  ++block_.read.notStored;
  filling_ = archiving_ ? &spare_ : nullptr;
  return filling_;
}

void PassDecoding::RecordComplete(Frame frame) {
  if (!archiving_) return;
  block_.archive.push_back({*filling_, std::string(reinterpret_cast<const char*>(frame.data),
                                                   static_cast<std::size_t>(frame.length))});
}

PassBlock PassDecoding::Take() {
  block_.framesReceived = capture_.FramesReceived();
  block_.oversizeFrames = capture_.OversizeFrames();
  PassBlock taken = std::move(block_);
  block_ = PassBlock();
  return taken;
}

}  // namespace orvinel
