#pragma once

#include <chrono>
#include <cstdint>

namespace orvinel::cli {

// One updating line on a terminal ("file 2 of 5, 120.4 MB read, 1203400
// records/s") while a run takes longer than a second; nothing otherwise.
class Progress {
 public:
  explicit Progress(bool enabled);
  void Update(int file, int files, std::uint64_t bytesRead, std::int64_t records);
  // Removes the line, so that other messages start on a clean one.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_ = start_;
};

}  // namespace orvinel::cli
