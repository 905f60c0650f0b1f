/*
 * Decodes a live pass's bytes through a LiveCapture wrapped round a FrameDecoder, with this object
 * as the decoder's record sink and frame log sink. Feed also appends the capture's recorded output
 * to the recording file. Records, log lines and archive entries gather in a PassBlock until Take
 * hands it over.
 */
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
  // recorded_ is reused between calls, so it is cleared and only this call's output is appended.
  recorded_.clear();
  capture_.Feed(data, size, recorded_);
  recording_.Append(recorded_);
}

bool PassDecoding::Wants() {
  // The decoder asks Wants before each beacon's Take, and forTable_ carries the answer over. With
  // room 2, the first two beacons go to the table and the third is only counted as not stored.
  forTable_ = room_ > 0;
  if (forTable_)
    --room_;
  else
    ++block_.read.notStored;
  // Beyond the table's room a beacon is decoded for the archive alone.
  return forTable_ || archiving_;
}

void PassDecoding::Take(const Beacon& beacon) {
  if (forTable_) block_.read.records.push_back(beacon.record);
  if (!archiving_) return;
  block_.archive.push_back(
      {beacon.record, std::string(reinterpret_cast<const char*>(beacon.frame.data),
                                  static_cast<std::size_t>(beacon.frame.length))});
}

PassBlock PassDecoding::Take() {
  block_.framesReceived = capture_.FramesReceived();
  block_.oversizeFrames = capture_.OversizeFrames();
  PassBlock taken = std::move(block_);
  // The moved-from block is reset so the next block starts empty.
  block_ = PassBlock();
  return taken;
}

}  // namespace orvinel
