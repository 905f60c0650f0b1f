#pragma once

#include "frame.h"
#include "store.h"

namespace orvinel {

// One decoded beacon as the decoder hands it on: its record (reception time
// included), the decimals its values were read from and the frame it came
// from. A value for the length of the call: a sink that keeps it copies
// what it needs.
struct Beacon {
  const TlmRecord& record;
  const ValueSources& sources;
  Frame frame;
};

// Where decoded beacons go: the window's table, the export tool's CSV or
// JSON lines, the archive, a test's list.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Asked before each telemetry frame is decoded: false when the sink keeps
  // no more (the frame is then logged and counted, not decoded).
  virtual bool Wants() { return true; }
  virtual void Take(const Beacon& beacon) = 0;
};

// The window's table of kTableSlots records: a record beyond it is counted
// in FramesNotStored, not kept.
class TableSink : public RecordSink {
 public:
  explicit TableSink(Store& store) : store_(store) {}
  bool Wants() override;
  void Take(const Beacon& beacon) override;

 private:
  Store& store_;
};

}  // namespace orvinel
