/*
 * Gathers the decoder's records into ReadBlocks up to a room limit, and copies a block's records
 * into the Store's table.
 */
#include "read_block.h"

namespace orvinel {

bool BlockCollector::Wants() {
  if (room_ == 0) {
    ++block_.notStored;
    return false;
  }
  --room_;
  return true;
}

void StoreBlock(Store& store, const ReadBlock& block) {
  for (const TlmRecord& record : block.records) {
    if (store.TlmCount >= kTableSlots) {
      ++store.FramesNotStored;
      continue;
    }
    // Slots are numbered from 1, because TlmCount is raised before it names the slot.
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
