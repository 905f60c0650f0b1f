#pragma once

#include "frame.h"
#include "store.h"

namespace orvinel {

// Where decoded records go: the window's table, the export tool's CSV or
// JSON lines, a test's list. The decoder fills the record the sink hands
// out and then says it is complete, so a record is written once, in place.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // The record for the next telemetry frame, or nullptr when the sink keeps
  // no more (the frame is then logged and counted, not decoded).
  virtual TlmRecord* NextRecord() = 0;
  // The record handed out last is filled from this telemetry frame.
  virtual void RecordComplete(Frame /*frame*/) {}
};

// The window's table of kTableSlots records: a record beyond it is counted
// in FramesNotStored, not kept.
class TableSink : public RecordSink {
 public:
  explicit TableSink(Store& store) : store_(store) {}
  TlmRecord* NextRecord() override;

 private:
  Store& store_;
};

}  // namespace orvinel
