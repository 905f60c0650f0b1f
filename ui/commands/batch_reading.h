#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch_reader.h"

namespace orvinel {

// A batch's files read on a thread of their own. What they give comes to
// the window's thread through its event queue, at most a few blocks ahead of
// the window, so memory stays bounded and the window goes on handling its
// events however long the files are.
class BatchReading : private BatchListener {
 public:
  // Each runs on the window's thread, in the order the reading gives them.
  struct Handlers {
    std::function<void(int index, const std::string& rxTime)> fileStarting;
    std::function<void(const ReadBlock& block)> blockRead;
    std::function<void(int index, const ReadOutcome& outcome,
                       std::optional<std::uint64_t> stoppedAt)>
        fileRead;
    // The last: the reception time in force.
    std::function<void(const std::string& rxTime)> finished;
  };

  BatchReading(std::vector<BatchFile> files, const std::string& rxTime, Handlers handlers);
  // Stops after the block being read; nothing more is handed over.
  ~BatchReading() override;

  // The reading ends after the block being read; what it gave so far still comes.
  void Stop();

 private:
  void FileStarting(int index, const std::string& rxTime) override;
  void BlockRead(ReadBlock block) override;
  void FileRead(int index, const ReadOutcome& outcome,
                std::optional<std::uint64_t> stoppedAt) override;
  // Runs `work` on the window's thread; nothing once this object is gone.
  void Post(std::function<void()> work);

  // Blocks handed over and not yet taken: past this, the reading waits.
  static constexpr int kBlocksAhead = 3;

  Handlers handlers_;
  QObject receiver_;  // lives on the window's thread; what is posted dies with it
  BatchReader reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable taken_;
  int blocksAhead_ = 0;
  std::thread thread_;
};

}  // namespace orvinel
