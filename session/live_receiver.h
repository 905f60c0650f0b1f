#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "byte_source.h"

namespace orvinel {

// What a live pass tells as it goes, on the receiving thread.
class ReceiverListener {
 public:
  virtual ~ReceiverListener() = default;
  // How the connection stands, in the words both front-ends use.
  virtual void Told(const std::string& text) = 0;
  // A connection came up: it starts with no unfinished frame.
  virtual void Connected() = 0;
  virtual void Received(const std::uint8_t* data, std::size_t size) = 0;
  // Nothing came for a while; the receiver wakes at least this often.
  virtual void Idle() {}
  // Whether more may be read now. While not, the bytes wait in the source
  // and its sender is held back by it: a flood cannot outrun what keeps
  // the records.
  virtual bool ReadyForMore() { return true; }
};

// One receiving loop for both front-ends: open the source, read what it
// gives, and when it is lost or cannot be opened try again every retry
// interval, until `ending` says so. A connection lost stays told as lost
// until one is up again. When the pass ends, what the source already holds
// is read too. No Qt: the tool runs it on its own thread, the window on a
// worker.
class LiveReceiver {
 public:
  struct Settings {
    std::chrono::milliseconds retry;
    std::string retryText;  // the retry in seconds, as the front-end writes numbers
    std::string recording;  // the capture file, as the messages name it
  };

  LiveReceiver(ByteSource& source, ReceiverListener& listener, ByteSource::Waiter wait,
               std::function<bool()> ending, Settings settings);

  // Receives until the pass ends; whether the source was ever opened.
  bool Run();

 private:
  // Reads until the source is lost (why) or the pass ends (nothing).
  Failure Receive(int fd);
  // What the source holds at the end of the pass, and no more.
  void ReadWhatIsHeld(int fd, std::vector<std::uint8_t>& piece);

  ByteSource& source_;
  ReceiverListener& listener_;
  ByteSource::Waiter wait_;
  std::function<bool()> ending_;
  Settings settings_;
};

}  // namespace orvinel
