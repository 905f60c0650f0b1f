#pragma once

#include "frame_decoder.h"
#include "record_sink.h"
#include "recording_listener.h"
#include "store.h"

namespace orvinel::testing {

// What the window decodes into: the table, a listener that records the frame
// log and the calls, and the one decoder over both.
struct Decoding {
  Store store;
  RecordingListener listener;
  TableSink table{store};
  FrameDecoder decoder{table, listener};
};

}  // namespace orvinel::testing
