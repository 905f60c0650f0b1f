#pragma once

#include <functional>

#include "frame.h"
#include "record_sink.h"

namespace orvinel {

// A sink in front of another (the window's table) that also hands every
// record to the archive, those the table has no room for included.
class ArchivingSink : public RecordSink {
 public:
  using Keep = std::function<void(const TlmRecord& record, Frame frame)>;

  ArchivingSink(RecordSink& table, Keep keep) : table_(table), keep_(std::move(keep)) {}

  // Off: exactly the table, records beyond its room are not decoded.
  void SetArchiving(bool on) { archiving_ = on; }

  TlmRecord* NextRecord() override {
    slot_ = table_.NextRecord();
    return slot_ || !archiving_ ? slot_ : &spare_;
  }
  void RecordComplete(Frame frame) override {
    if (archiving_) keep_(slot_ ? *slot_ : spare_, frame);
    if (slot_) table_.RecordComplete(frame);
  }

 private:
  RecordSink& table_;
  Keep keep_;
  bool archiving_ = false;
  TlmRecord* slot_ = nullptr;
  TlmRecord spare_;  // a record the table keeps no more of
};

}  // namespace orvinel
