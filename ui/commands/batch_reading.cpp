/*
 * Runs a BatchReader on a worker thread and relays each listener call to the window's thread as a
 * queued call on receiver_. BlockRead throttles the worker: it waits while kBlocksAhead blocks are
 * posted and not yet handled, and each handled block frees a slot and wakes it. Stop and the
 * destructor end that wait, so the join cannot hang.
 */
#include "batch_reading.h"

#include <memory>

namespace orvinel {

BatchReading::BatchReading(std::vector<BatchFile> files, const std::string& rxTime,
                           Handlers handlers)
    : handlers_(std::move(handlers)), reader_(std::move(files), rxTime) {
  // Started in the body, once every member the thread uses is built.
  thread_ = std::thread([this] {
    reader_.Run(*this, stop_);
    // Posted after Run returns, so it reaches the window after every call the reading posted.
    Post([this, rxTime = reader_.RxTime()] { handlers_.finished(rxTime); });
  });
}

BatchReading::~BatchReading() {
  Stop();
  thread_.join();
}

void BatchReading::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker between testing the predicate and waiting cannot miss the
    // wake-up.
    stop_ = true;
  }
  taken_.notify_all();
}

void BatchReading::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(&receiver_, std::move(work), Qt::QueuedConnection);
}

void BatchReading::FileStarting(int index, const std::string& rxTime) {
  Post([this, index, rxTime] { handlers_.fileStarting(index, rxTime); });
}

void BatchReading::BlockRead(ReadBlock block) {
  std::unique_lock<std::mutex> lock(mutex_);
  // With kBlocksAhead at 3, the fourth block waits until the window has handled the first.
  taken_.wait(lock, [this] { return blocksAhead_ < kBlocksAhead || stop_; });
  ++blocksAhead_;
  lock.unlock();
  // The shared pointer keeps the lambda copyable, as std::function needs, without copying the
  // block.
  auto shared = std::make_shared<ReadBlock>(std::move(block));
  Post([this, shared] {
    handlers_.blockRead(*shared);
    {
      const std::lock_guard<std::mutex> taken(mutex_);
      // The slot is freed only once the handler has taken the block.
      --blocksAhead_;
    }
    taken_.notify_all();
  });
}

void BatchReading::FileRead(int index, const ReadOutcome& outcome,
                            std::optional<std::uint64_t> stoppedAt) {
  Post([this, index, outcome, stoppedAt] { handlers_.fileRead(index, outcome, stoppedAt); });
}

}  // namespace orvinel
