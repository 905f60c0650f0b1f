#pragma once

#include <QString>
#include <cstdint>

#include "command_views.h"
#include "monotonic_clock.h"

namespace orvinel {

// How far a batch has got: the status line names the file, the megabytes
// read and the share of the file; the bar appears once the batch has taken
// half a second, so that short loads do not flicker.
class LoadProgress {
 public:
  LoadProgress(BatchView& window, MonotonicClock clock);

  void StartBatch();
  void StartFile(const QString& path, std::uint64_t size);
  void Read(std::uint64_t bytes);
  void EndBatch();

 private:
  static constexpr std::int64_t kBarAfterMilliseconds = 500;

  BatchView& window_;
  MonotonicClock clock_;
  std::int64_t started_ = 0;
  bool barShown_ = false;
  QString path_;
  std::uint64_t size_ = 0;
};

}  // namespace orvinel
