#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "byte_source.h"
#include "connect_dialog.h"
#include "live_receiver.h"
#include "pass_decoding.h"
#include "recording_file.h"
#include "refresh_pacer.h"
#include "store.h"
#include "wakeable_wait.h"

namespace orvinel {

// A connection to a KISS source (a server or a serial TNC) during a pass.
// The receiving session's loop runs on a thread of its own: it reads,
// decodes and records there, and a lost connection is tried again until
// Stop. The window gets the records, log lines and archive entries in
// blocks through its event queue, and is told to refresh after new frames,
// at most every refresh interval (the last time always); what goes on is
// told as a status text.
class LiveConnection : public QObject, private ReceiverListener {
  Q_OBJECT

 public:
  static constexpr int kRefreshInterval = 100;  // milliseconds

  explicit LiveConnection(Store& store, QObject* parent = nullptr);
  ~LiveConnection() override;

  // Makes the capture file and starts connecting, from the reception time
  // in force; every record goes to the archive entries too when `archiving`.
  // When the file cannot be made, nothing starts.
  Failure Start(const LiveTarget& target, const std::string& rxTime, bool archiving);
  // Closes the connection; what the source still held is shown and the
  // recording is complete when it returns.
  void Stop();
  bool Active() const { return recording_ != nullptr; }
  // What the frames come from: "host:port" of a server, "/dev/ttyUSB0 at
  // 9600 baud" of a serial line.
  QString ServerText() const;
  std::int64_t FramesReceived() const { return framesReceived_; }
  std::int64_t OversizeFrames() const { return oversizeFrames_; }
  // The reception time in force at the end of the last pass.
  const std::string& RxTime() const { return rxTime_; }

  // Shorter times let tests see a retry and a flood.
  void SetRetryInterval(int milliseconds) { retryInterval_ = milliseconds; }
  // The clock the refreshes are paced by, for tests that set the time.
  void SetRefreshClock(RefreshPacer::Clock clock) { pacer_.SetClock(std::move(clock)); }
  // Whether more bytes may be read now; asked on the receiving thread.
  // While not, the bytes wait in the connection and the server is held back
  // by it: a flood cannot outrun what keeps the records.
  void SetReadyForMore(std::function<bool()> ready) { readyForMore_ = std::move(ready); }
  // Gets each block's log lines and archive entries, after its records are in the table.
  void SetBlockTaker(std::function<void(const PassBlock&)> taker) { taker_ = std::move(taker); }

 signals:
  void StatusChanged(const QString& text);
  void FramesArrived();
  // The first failure to write the recording of this connection, told once.
  void RecordingFailed(const QString& file, const QString& reason);

 private:
  // On the receiving thread.
  void Told(const std::string& text) override;
  void Connected() override { decoding_->StartAgain(); }
  void Received(const std::uint8_t* data, std::size_t size) override;
  bool ReadyForMore() override;
  // Runs `work` on the window's thread while pass `pass` is the current one.
  void Post(int pass, std::function<void()> work);

  // On the window's thread.
  void TakeBlocks();
  void RefreshSoon();
  void Refresh();
  void TellRecordingFailure(const QString& reason, int pass);
  QString FramesText() const;

  // Blocks handed over and not yet taken: past this, the receiving waits.
  static constexpr std::size_t kBlocksAhead = 4;

  Store& store_;
  LiveTarget target_;
  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<RecordingFile> recording_;
  std::unique_ptr<PassDecoding> decoding_;  // the receiving thread's while it runs
  QTimer refresh_;                          // the last refresh after a burst
  RefreshPacer pacer_{kRefreshInterval};
  bool refreshPending_ = false;
  bool failureTold_ = false;
  int pass_ = 0;  // tells what a pass posted late apart from the next one's
  int retryInterval_ = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(kRetryInterval).count());
  std::function<bool()> readyForMore_ = [] { return true; };
  std::function<void(const PassBlock&)> taker_ = [](const PassBlock&) {};
  std::int64_t framesReceived_ = 0;
  std::int64_t oversizeFrames_ = 0;
  std::string rxTime_;

  // Shared with the receiving thread.
  std::mutex mutex_;
  std::condition_variable taken_;
  std::deque<PassBlock> blocks_;
  std::atomic<bool> ending_{false};
  std::unique_ptr<WakeableWait> wait_;
  std::thread receiving_;
};

}  // namespace orvinel
