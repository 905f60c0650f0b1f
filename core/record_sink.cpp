/*
 * Records go to slots 1 to kTableSlots, and TlmCount names the last slot filled.
 */
#include "record_sink.h"

namespace orvinel {

bool TableSink::Wants() {
  if (store_.TlmCount < kTableSlots) return true;
  ++store_.FramesNotStored;
  return false;
}

void TableSink::Take(const Beacon& beacon) {
  ++store_.TlmCount;
  store_.Slot(store_.TlmCount) = beacon.record;
}

}  // namespace orvinel
