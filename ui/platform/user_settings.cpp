/*
 * Keeps values between runs under QSettings keys for the organisation and application Orvinel,
 * with each accessor opening its own QSettings object. Readers check what they find and fall back
 * to the defaults of the structures they fill, or to values worked out here, so a missing or
 * malformed entry yields a default. Writers store fields as given; the archive writer also narrows
 * the file's permissions when its location holds a password.
 */
#include "user_settings.h"

#include <QFile>
#include <QSettings>
#include <QSysInfo>
#include <QWidget>

#include "archive.h"
#include "serial_fault.h"
#include "server_secrets.h"

namespace orvinel {
namespace {

const QString kOpenFolder = QStringLiteral("OpenFolder");
const QString kServerHost = QStringLiteral("KissServer/Host");
const QString kServerPort = QStringLiteral("KissServer/Port");
const QString kSerialChosen = QStringLiteral("Live/SerialChosen");  // before UDP was a choice
const QString kSourceKind = QStringLiteral("Live/Source");
const QString kSerialDevice = QStringLiteral("SerialPort/Device");
const QString kSerialSpeed = QStringLiteral("SerialPort/Speed");
const QString kSerialRtsCts = QStringLiteral("SerialPort/RtsCts");
const QString kWindowGeometry = QStringLiteral("MainWindow/Geometry");
const QString kArchiveKeep = QStringLiteral("Archive/Keep");
const QString kArchiveLocation = QStringLiteral("Archive/Location");
const QString kArchiveStation = QStringLiteral("Archive/Station");

// A QSettings writes the changes made through it when it is destroyed, so a single setValue
// through Stored() is kept.
QSettings Stored() {
  return QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
}

}  // namespace

QString RememberedOpenFolder() {
  return Stored().value(kOpenFolder).toString();
}

void RememberOpenFolder(const QString& folder) {
  Stored().setValue(kOpenFolder, folder);
}

ServerAddress RememberedServer() {
  const QSettings settings = Stored();
  ServerAddress server;
  const QString host = settings.value(kServerHost).toString();
  if (!host.isEmpty()) server.host = host;
  bool ok = false;
  const uint port = settings.value(kServerPort).toUInt(&ok);
  // Example: a stored 70000 converts but is out of range, and text does not convert; both leave
  // port 8001.
  if (ok && port >= 1 && port <= 65535) server.port = static_cast<quint16>(port);
  return server;
}

void RememberServer(const ServerAddress& server) {
  QSettings settings = Stored();
  settings.setValue(kServerHost, server.host);
  settings.setValue(kServerPort, server.port);
}

SerialLine RememberedSerialLine() {
  const QSettings settings = Stored();
  SerialLine line;
  line.device = settings.value(kSerialDevice).toString();
  const int speed = settings.value(kSerialSpeed).toInt();
  // toInt gives 0 when the key is absent; only a speed that IsSerialSpeed accepts replaces the
  // default 9600.
  if (IsSerialSpeed(speed)) line.bitsPerSecond = speed;
  line.rtsCts = settings.value(kSerialRtsCts, false).toBool();
  return line;
}

void RememberSerialLine(const SerialLine& line) {
  QSettings settings = Stored();
  settings.setValue(kSerialDevice, line.device);
  settings.setValue(kSerialSpeed, line.bitsPerSecond);
  settings.setValue(kSerialRtsCts, line.rtsCts);
}

SourceKind RememberedSourceKind() {
  const QSettings settings = Stored();
  // Without the newer key, the older boolean decides: true gives the serial TNC, and false or
  // absent gives the KISS server.
  if (!settings.contains(kSourceKind))
    return settings.value(kSerialChosen, false).toBool() ? SourceKind::SerialTnc
                                                         : SourceKind::KissServer;
  switch (settings.value(kSourceKind).toInt()) {
    case static_cast<int>(SourceKind::SerialTnc):
      return SourceKind::SerialTnc;
    case static_cast<int>(SourceKind::KissUdp):
      return SourceKind::KissUdp;
    // A stored KissServer and any unknown number both land here.
    default:
      return SourceKind::KissServer;
  }
}

void RememberSourceKind(SourceKind kind) {
  Stored().setValue(kSourceKind, static_cast<int>(kind));
}

ArchiveSettings RememberedArchive() {
  const QSettings settings = Stored();
  ArchiveSettings archive;
  archive.keep = settings.value(kArchiveKeep, true).toBool();
  archive.location = settings.value(kArchiveLocation).toString();
  // An empty or absent location becomes DefaultArchivePath() decoded as a file name, and an empty
  // station becomes this computer's host name.
  if (archive.location.isEmpty())
    archive.location = QFile::decodeName(QByteArray::fromStdString(DefaultArchivePath()));
  archive.station = settings.value(kArchiveStation).toString();
  if (archive.station.isEmpty()) archive.station = QSysInfo::machineHostName();
  return archive;
}

void RememberArchive(const ArchiveSettings& archive) {
  QSettings settings = Stored();
  settings.setValue(kArchiveKeep, archive.keep);
  settings.setValue(kArchiveLocation, archive.location);
  settings.setValue(kArchiveStation, archive.station);
  // A server's password may stand in the location: the file is the user's alone.
  settings.sync();
  // Only a location in which PasswordsOf finds a password makes the file readable and writable by
  // its owner alone.
  if (!PasswordsOf(archive.location.toStdString()).empty())
    QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void RememberWindowGeometry(const QWidget& window) {
  Stored().setValue(kWindowGeometry, window.saveGeometry());
}

bool RestoreWindowGeometry(QWidget& window) {
  // An absent key gives an empty array, which restoreGeometry rejects with false.
  return window.restoreGeometry(Stored().value(kWindowGeometry).toByteArray());
}

}  // namespace orvinel
