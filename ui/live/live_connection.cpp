#include "live_connection.h"

#include <QFile>
#include <QLocale>

#include "connection_status.h"

namespace orvinel {
namespace {

// One pass over received bytes takes a few milliseconds at most; the rest
// waits for the next pass, so the window goes on handling its events.
constexpr int kWaitForRoom = 5;  // ms between looks while the records wait to be kept
constexpr int kConnectTimeout = 10000;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

LiveConnection::LiveConnection(Store& store, FrameDecoder& decoder, QObject* parent)
    : QObject(parent),
      store_(store),
      decoder_(decoder),
      piece_(static_cast<std::size_t>(kReadPiece)) {
  retry_.setSingleShot(true);
  connectTimeout_.setSingleShot(true);
  refresh_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &LiveConnection::Connect);
  connect(&connectTimeout_, &QTimer::timeout, this,
          [this] { Lost(QStringLiteral("no answer within %1 s").arg(kConnectTimeout / 1000)); });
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
  return source_ ? source_->Describe() : QString();
}

Failure LiveConnection::Start(const LiveTarget& target) {
  Stop();
  const int generation = ++generation_;
  auto recording = std::make_unique<RecordingFile>(
      QFile::encodeName(target.captureFile).toStdString(),
      [this, generation](const std::string& reason) {
        // On the writer's thread: told on the window's.
        QMetaObject::invokeMethod(
            this,
            [this, generation, text = QString::fromLocal8Bit(reason.c_str())] {
              TellRecordingFailure(text, generation);
            },
            Qt::QueuedConnection);
      });
  if (Failure failure = recording->Create()) return failure;
  target_ = target;
  source_ = MakeLiveSource(target);
  connect(source_.get(), &LiveSource::Opened, this, &LiveConnection::Connected);
  connect(source_.get(), &LiveSource::ReadyRead, this, &LiveConnection::ReadAvailable);
  connect(source_.get(), &LiveSource::Failed, this, &LiveConnection::Lost);
  recording_ = std::move(recording);
  capture_ = std::make_unique<LiveCapture>(decoder_);
  failureTold_ = false;
  refreshPending_ = false;
  pacer_.Restart();
  lost_ = false;
  Connect();
  return {};
}

void LiveConnection::Stop() {
  if (!Active()) return;
  retry_.stop();
  connectTimeout_.stop();
  refresh_.stop();
  // What the source still holds was received: it is shown and recorded too.
  while (source_->BytesAvailable() > 0) ReadAvailable();
  const auto recording = std::move(recording_);  // no longer active: the abort is no loss
  source_->Abort();
  connected_ = false;
  recording->Drain();
  if (refreshPending_) {
    refreshPending_ = false;
    emit FramesArrived();
  }
  emit StatusChanged(Text(DisconnectedText(ServerText().toStdString(), FramesText().toStdString(),
                                           target_.captureFile.toStdString())));
}

void LiveConnection::Connect() {
  capture_->StartAgain();
  emit StatusChanged(Text(ConnectingText(ServerText().toStdString())));
  source_->Open();
  connectTimeout_.start(kConnectTimeout);
}

void LiveConnection::Connected() {
  connectTimeout_.stop();
  connected_ = true;
  lost_ = false;
  emit StatusChanged(
      Text(ConnectedText(ServerText().toStdString(), target_.captureFile.toStdString())));
}

void LiveConnection::Lost(const QString& reason) {
  // The retry runs from here on, so the signals of the abort below change nothing.
  if (!Active() || retry_.isActive()) return;
  retry_.start(retryInterval_);
  connectTimeout_.stop();
  // Frames the server sent before it closed are still in the source.
  while (source_->BytesAvailable() > 0) ReadAvailable();
  source_->Abort();
  capture_->StartAgain();  // an unfinished frame is lost with the connection
  const std::string retry = QLocale().toString(retryInterval_ / 1000.0).toStdString();
  const std::string source = ServerText().toStdString();
  // Until it is back, the status line keeps saying that the connection was lost.
  lost_ = lost_ || connected_;
  emit StatusChanged(Text(lost_ ? LostText(source, reason.toStdString(), retry)
                                : CannotConnectText(source, reason.toStdString(), retry)));
  connected_ = false;
}

void LiveConnection::ReadAvailable() {
  if (!readyForMore_()) {
    if (!continueReading_) {
      continueReading_ = true;
      QTimer::singleShot(kWaitForRoom, this, [this] {
        continueReading_ = false;
        if (Active()) ReadAvailable();
      });
    }
    return;
  }
  const qint64 got = source_->Read(piece_.data(), static_cast<qint64>(piece_.size()));
  if (got > 0) Feed(piece_.data(), got);
  // readyRead comes again only for newly received bytes: the rest is read
  // on a later pass, after the window's waiting events.
  if (source_->BytesAvailable() > 0 && !continueReading_) {
    continueReading_ = true;
    QTimer::singleShot(0, this, [this] {
      continueReading_ = false;
      if (Active()) ReadAvailable();
    });
  }
}

void LiveConnection::Feed(const char* data, qint64 size) {
  std::string recorded;
  const std::int64_t framesBefore = decoder_.TelemetryFrames();
  capture_->Feed(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size),
                 recorded);
  recording_->Append(recorded);
  if (decoder_.TelemetryFrames() != framesBefore) RefreshSoon();
}

void LiveConnection::RefreshSoon() {
  // Measured here rather than left to the timer alone: while the socket keeps
  // the event loop busy, Qt holds timers back until it is idle.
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
  if (store_.FramesNotStored > 0)
    text += QStringLiteral(
                "; the table is full (%1 records), later ones are only logged and "
                "recorded")
                .arg(QLocale().toString(kTableSlots));
  return text;
}

void LiveConnection::TellRecordingFailure(const QString& reason, int generation) {
  if (generation != generation_ || failureTold_) return;
  failureTold_ = true;
  emit RecordingFailed(target_.captureFile, reason);
}

}  // namespace orvinel
