#include "live_connection.h"

#include <QFile>
#include <QLocale>

namespace orvinel {
namespace {

// One pass over received bytes takes a few milliseconds at most; the rest
// waits for the next pass, so the window goes on handling its events.
constexpr qint64 kReadPiece = 256 * 1024;
// Beyond this, the socket stops reading and the server's sending is held back.
constexpr qint64 kReadBuffer = 1024 * 1024;
constexpr int kConnectTimeout = 10000;

}  // namespace

LiveConnection::LiveConnection(Store& store, FrameDecoder& decoder, QObject* parent)
    : QObject(parent),
      store_(store),
      decoder_(decoder),
      piece_(static_cast<std::size_t>(kReadPiece)) {
  socket_.setReadBufferSize(kReadBuffer);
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
  connect(&socket_, &QTcpSocket::connected, this, &LiveConnection::Connected);
  connect(&socket_, &QTcpSocket::readyRead, this, &LiveConnection::ReadAvailable);
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this] { Lost(socket_.errorString()); });
}

LiveConnection::~LiveConnection() {
  // The window that listens may be half gone: the recording is completed untold.
  blockSignals(true);
  Stop();
}

QString LiveConnection::ServerText() const {
  // An IPv6 address in brackets, so its colons stay apart from the port's.
  const QString host =
      target_.server.host.contains(u':') ? u'[' + target_.server.host + u']' : target_.server.host;
  return host + u':' + QString::number(target_.server.port);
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
  // What the socket still holds was received: it is shown and recorded too.
  while (socket_.bytesAvailable() > 0) ReadAvailable();
  const auto recording = std::move(recording_);  // no longer active: the abort is no loss
  socket_.abort();
  connected_ = false;
  recording->Drain();
  if (refreshPending_) {
    refreshPending_ = false;
    emit FramesArrived();
  }
  emit StatusChanged(QStringLiteral("Disconnected from %1; %2, recorded to %3")
                         .arg(ServerText(), FramesText(), target_.captureFile));
}

void LiveConnection::Connect() {
  capture_->StartAgain();
  emit StatusChanged(QStringLiteral("Connecting to %1").arg(ServerText()));
  socket_.connectToHost(target_.server.host, target_.server.port);
  connectTimeout_.start(kConnectTimeout);
}

void LiveConnection::Connected() {
  connectTimeout_.stop();
  connected_ = true;
  lost_ = false;
  socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  emit StatusChanged(
      QStringLiteral("Connected to %1, recording to %2").arg(ServerText(), target_.captureFile));
}

void LiveConnection::Lost(const QString& reason) {
  // The retry runs from here on, so the signals of the abort below change nothing.
  if (!Active() || retry_.isActive()) return;
  retry_.start(retryInterval_);
  connectTimeout_.stop();
  // Frames the server sent before it closed are still in the socket.
  while (socket_.bytesAvailable() > 0) ReadAvailable();
  socket_.abort();
  capture_->StartAgain();  // an unfinished frame is lost with the connection
  const QString retrying =
      QStringLiteral("retrying in %1 s").arg(QLocale().toString(retryInterval_ / 1000.0));
  // Until it is back, the status line keeps saying that the connection was lost.
  lost_ = lost_ || connected_;
  emit StatusChanged(
      lost_ ? QStringLiteral("Connection to %1 lost: %2; %3").arg(ServerText(), reason, retrying)
            : QStringLiteral("Cannot connect to %1: %2; %3").arg(ServerText(), reason, retrying));
  connected_ = false;
}

void LiveConnection::ReadAvailable() {
  const qint64 got = socket_.read(piece_.data(), kReadPiece);
  if (got > 0) Feed(piece_.data(), got);
  // readyRead comes again only for newly received bytes: the rest is read
  // on a later pass, after the window's waiting events.
  if (socket_.bytesAvailable() > 0 && !continueReading_) {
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
