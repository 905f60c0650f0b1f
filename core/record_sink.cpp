#include "record_sink.h"

namespace orvinel {

TlmRecord* TableSink::NextRecord() {
  if (store_.TlmCount >= kTableSlots) {
    ++store_.FramesNotStored;
    return nullptr;
  }
  ++store_.TlmCount;
  return &store_.Slot(store_.TlmCount);
}

}  // namespace orvinel
