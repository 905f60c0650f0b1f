#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "failure.h"

namespace orvinel {

// The capture file a live connection records to. Bytes handed to Append are
// added at its end on a thread of its own, so neither the window nor the
// socket waits for the disk: opened by name each time (a folder that has
// gone is a failure, not a file that vanishes with it), written whole or cut
// back to where it was (never half a frame), then synced (a power loss loses
// at most what was being written). Failures go to onFailure on that thread;
// later bytes are still tried.
class RecordingFile {
 public:
  RecordingFile(std::string path, std::function<void(const std::string&)> onFailure);
  // Writes what is still waiting before it returns.
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Makes the folder when missing and the file when new.
  Failure Create();
  void Append(const std::string& bytes);
  // Returns once everything appended so far has been written or has failed.
  void Drain();

  const std::string& Path() const { return path_; }

 private:
  void WriteLoop();
  // Empty, or why these bytes are not in the file.
  Failure WriteAtEnd(const std::string& bytes) const;

  const std::string path_;
  const std::function<void(const std::string&)> onFailure_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string waiting_;
  bool writing_ = false;
  bool ending_ = false;
  std::thread writer_;
};

}  // namespace orvinel
