#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "connect_dialog.h"
#include "live_capture.h"
#include "live_source.h"
#include "recording_file.h"
#include "refresh_pacer.h"
#include "store.h"

namespace orvinel {

// A connection to a KISS source (a server or a serial TNC) during a pass,
// all on the event loop: frames are decoded into the store as they arrive
// and recorded to the capture file; a lost connection is tried again until
// Stop. The window is told to refresh after new frames, at most every
// refresh interval (the last time always), and what goes on is told as a
// status text.
class LiveConnection : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRefreshInterval = 100;  // milliseconds

  LiveConnection(Store& store, FrameDecoder& decoder, QObject* parent = nullptr);
  ~LiveConnection() override;

  // Makes the capture file and starts connecting; when the file cannot be
  // made, nothing starts.
  Failure Start(const LiveTarget& target);
  // Closes the connection; the recording is complete when it returns.
  void Stop();
  bool Active() const { return recording_ != nullptr; }
  // What the frames come from: "host:port" of a server, "/dev/ttyUSB0 at
  // 9600 baud" of a serial line.
  QString ServerText() const;
  std::int64_t FramesReceived() const { return capture_ ? capture_->FramesReceived() : 0; }
  std::int64_t OversizeFrames() const { return capture_ ? capture_->OversizeFrames() : 0; }

  // Shorter times let tests see a retry and a flood.
  void SetRetryInterval(int milliseconds) { retryInterval_ = milliseconds; }
  // The clock the refreshes are paced by, for tests that set the time.
  void SetRefreshClock(RefreshPacer::Clock clock) { pacer_.SetClock(std::move(clock)); }
  // Whether more bytes may be read now. While not, the bytes wait in the
  // connection and the server is held back by it: a flood cannot outrun
  // what keeps the records.
  void SetReadyForMore(std::function<bool()> ready) { readyForMore_ = std::move(ready); }

 signals:
  void StatusChanged(const QString& text);
  void FramesArrived();
  // The first failure to write the recording of this connection, told once.
  void RecordingFailed(const QString& file, const QString& reason);

 private:
  void Connect();
  void Connected();
  void Lost(const QString& reason);
  void ReadAvailable();
  void Feed(const char* data, qint64 size);
  void RefreshSoon();
  void Refresh();
  void TellRecordingFailure(const QString& reason, int generation);
  QString FramesText() const;

  Store& store_;
  FrameDecoder& decoder_;
  LiveTarget target_;
  std::unique_ptr<LiveSource> source_;
  QTimer retry_;
  QTimer connectTimeout_;
  QTimer refresh_;  // the last refresh after a burst
  RefreshPacer pacer_{kRefreshInterval};
  bool connected_ = false;
  bool lost_ = false;  // the connection was up and is not back yet
  bool refreshPending_ = false;
  std::function<bool()> readyForMore_ = [] { return true; };
  bool continueReading_ = false;
  bool failureTold_ = false;
  int generation_ = 0;  // tells a late failure of an earlier recording apart
  int retryInterval_ = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(kRetryInterval).count());
  std::vector<char> piece_;
  std::unique_ptr<LiveCapture> capture_;
  std::unique_ptr<RecordingFile> recording_;
};

}  // namespace orvinel
