#include "read_block.h"

namespace orvinel {

TlmRecord* BlockCollector::NextRecord() {
  if (room_ == 0) {
    ++block_.notStored;
    return nullptr;
  }
  --room_;
  return &block_.records.emplace_back();
}

void StoreBlock(Store& store, const ReadBlock& block) {
  for (const TlmRecord& record : block.records) {
    if (store.TlmCount >= kTableSlots) {
      ++store.FramesNotStored;
      continue;
    }
    ++store.TlmCount;
    store.Slot(store.TlmCount) = record;
  }
  store.FramesNotStored += block.notStored;
}

ReadBlock BlockCollector::Take() {
  ReadBlock taken = std::move(block_);
  block_ = ReadBlock();
  return taken;
}

}  // namespace orvinel
