/*
 * Runs one live pass: Start creates the recording file first, then the byte source, the decoder
 * and a receiving thread that calls back Connected, Received, ReadyForMore and Told. Decoded
 * blocks queue under mutex_ and are taken on the window's thread, which stores them, hands them to
 * the block taker and paces the refreshes. pass_ marks each pass, so work queued by a stopped pass
 * is dropped. Stop wakes and joins the thread, takes the last blocks, drains the recording and
 * reports.
 */
#include "live_connection.h"

#include <QFile>
#include <QLocale>

#include "connection_status.h"
#include "source_choice.h"

namespace orvinel {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

LiveConnection::LiveConnection(Store& store, QObject* parent) : QObject(parent), store_(store) {
  refresh_.setSingleShot(true);
  // The pacer, not the timer, decides: a timer may fire a little early.
  connect(&refresh_, &QTimer::timeout, this, [this] {
    if (refreshPending_) RefreshSoon();
  });
}

LiveConnection::~LiveConnection() {
  // The window that listens may be half gone: the recording is completed untold.
  blockSignals(true);
  Stop();
}

QString LiveConnection::ServerText() const {
  return source_ ? Text(source_->Describe()) : QString();
}

Failure LiveConnection::Start(const LiveTarget& target, const std::string& rxTime, bool archiving) {
  // Any earlier pass is ended first, so at most one receiving thread and one recording exist.
  Stop();
  const int pass = ++pass_;
  auto recording = std::make_unique<RecordingFile>(
      QFile::encodeName(target.captureFile).toStdString(), [this, pass](const std::string& reason) {
        // On the writer's thread: told on the window's.
        QMetaObject::invokeMethod(
            this,
            [this, pass, text = QString::fromLocal8Bit(reason.c_str())] {
              TellRecordingFailure(text, pass);
            },
            Qt::QueuedConnection);
      });
  // The file is created before any member changes, so a failure here leaves the previous state and
  // no thread.
  if (Failure failure = recording->Create()) return failure;
  target_ = target;
  source_ = MakeByteSource({target.kind, target.server.host.toStdString(), target.server.port,
                            QFile::encodeName(target.serial.device).toStdString(),
                            target.serial.bitsPerSecond, target.serial.rtsCts});
  recording_ = std::move(recording);
  decoding_ = std::make_unique<PassDecoding>(kTableSlots, archiving, rxTime, *recording_);
  rxTime_ = rxTime;
  framesReceived_ = 0;
  oversizeFrames_ = 0;
  failureTold_ = false;
  refreshPending_ = false;
  pacer_.Restart();
  blocks_.clear();
  ending_ = false;
  // Made before the thread starts and read by it through the wait callback; Stop wakes it so a
  // blocked wait returns at once.
  wait_ = std::make_unique<WakeableWait>();
  // The interval goes both as milliseconds and as localised seconds for the status text: 5000
  // gives "5", and 2500 gives "2.5" in an English locale.
  LiveReceiver::Settings settings{std::chrono::milliseconds(retryInterval_),
                                  QLocale().toString(retryInterval_ / 1000.0).toStdString(),
                                  target.captureFile.toStdString()};
  receiving_ = std::thread([this, settings] {
    LiveReceiver receiver(
        *source_, *this,
        [this](int fd, short events, std::chrono::milliseconds timeout) {
          return (*wait_)(fd, events, timeout);
        },
        [this] { return ending_.load(); }, settings);
    receiver.Run();
  });
  return {};
}

void LiveConnection::Stop() {
  if (!Active()) return;
  refresh_.stop();
  ending_ = true;
  wait_->Wake();
  // The receiving thread ends at once: its waits are woken, and it only
  // reads what the source already holds.
  receiving_.join();
  // Taken after the join, so blocks queued by the thread are shown even though their posted
  // TakeBlocks will be dropped once pass_ moves on.
  TakeBlocks();
  ++pass_;  // what the pass posted and is still on its way is not shown
  rxTime_ = decoding_->RxTime();
  const auto recording = std::move(recording_);  // no longer active: the abort is no loss
  recording->Drain();
  // A refresh held back by the pacer is delivered now, so the last frames of the pass always reach
  // the window.
  if (refreshPending_) {
    refreshPending_ = false;
    emit FramesArrived();
  }
  emit StatusChanged(Text(DisconnectedText(ServerText().toStdString(), FramesText().toStdString(),
                                           target_.captureFile.toStdString())));
}

void LiveConnection::Post(int pass, std::function<void()> work) {
  QMetaObject::invokeMethod(
      this,
      [this, pass, work = std::move(work)] {
        // Runs only while pass is still current, so a stale posting from a stopped pass does
        // nothing.
        if (pass == pass_) work();
      },
      Qt::QueuedConnection);
}

void LiveConnection::Told(const std::string& text) {
  const int pass = pass_;  // set before the thread began, not changed while it runs
  Post(pass, [this, text = Text(text)] { emit StatusChanged(text); });
}

bool LiveConnection::ReadyForMore() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The lock is released before readyForMore_ is called, so that check never holds up TakeBlocks
    // on the window's thread.
    if (blocks_.size() >= kBlocksAhead) return false;
  }
  return readyForMore_();
}

void LiveConnection::Received(const std::uint8_t* data, std::size_t size) {
  decoding_->Feed(data, size);
  PassBlock block = decoding_->Take();
  bool first = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only the block that makes the queue non-empty posts a TakeBlocks. Three blocks pushed before
    // the window runs are taken together by one call.
    first = blocks_.empty();
    blocks_.push_back(std::move(block));
  }
  if (first) Post(pass_, [this] { TakeBlocks(); });
}

void LiveConnection::TakeBlocks() {
  std::deque<PassBlock> taken;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Swapped under the lock, so storing and the taker run with the mutex free and the receiving
    // thread can go on queueing.
    taken.swap(blocks_);
  }
  bool telemetry = false;
  for (const PassBlock& block : taken) {
    StoreBlock(store_, block.read);
    taker_(block);
    telemetry = telemetry || block.read.log.Count() > 0;
    // The counts are overwritten rather than added, because each block carries the pass's running
    // totals and the last one is the newest.
    framesReceived_ = block.framesReceived;
    oversizeFrames_ = block.oversizeFrames;
  }
  // A refresh is asked for only when at least one block brought log lines.
  if (telemetry) RefreshSoon();
}

void LiveConnection::RefreshSoon() {
  // Example: interval 100, last refresh at 1000, now 1030 gives a wait of 70, so a 70 ms timer
  // starts; frames arriving before it fires only set refreshPending_.
  const std::int64_t wait = pacer_.Wait();
  if (wait == 0) {
    Refresh();
    return;
  }
  refreshPending_ = true;
  if (!refresh_.isActive()) refresh_.start(static_cast<int>(wait));
}

void LiveConnection::Refresh() {
  refreshPending_ = false;
  refresh_.stop();
  pacer_.Refreshed();
  emit FramesArrived();
  emit StatusChanged(FramesText());
}

QString LiveConnection::FramesText() const {
  const std::int64_t frames = FramesReceived();
  QString text = QStringLiteral("%1 %2 received")
                     .arg(QLocale().toString(static_cast<qlonglong>(frames)),
                          frames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
  // The note is added once the store has turned down any frame, telling that later frames are only
  // logged and recorded.
  if (store_.FramesNotStored > 0)
    text += QStringLiteral(
                "; the table is full (%1 records), later ones are only logged and "
                "recorded")
                .arg(QLocale().toString(kTableSlots));
  return text;
}

void LiveConnection::TellRecordingFailure(const QString& reason, int pass) {
  // A failure of the pass just stopped is told too: its recording is drained at the stop.
  if (pass != pass_ && pass + 1 != pass_) return;
  // Told at most once per pass: failureTold_ is reset only by Start.
  if (failureTold_) return;
  failureTold_ = true;
  emit RecordingFailed(target_.captureFile, reason);
}

}  // namespace orvinel
