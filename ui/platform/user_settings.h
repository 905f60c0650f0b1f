#pragma once

#include <QString>

#include "source_choice.h"

class QWidget;

namespace orvinel {

// What the program remembers from one start to the next, kept by QSettings
// in the user's configuration folder (organisation and application "Orvinel").

// The folder the open dialog starts in: that of the last batch.
QString RememberedOpenFolder();
void RememberOpenFolder(const QString& folder);

// The KISS server the connect dialog offers: the last one connected to,
// else port 8001 on this computer.
struct ServerAddress {
  QString host = QStringLiteral("localhost");
  quint16 port = 8001;
};
ServerAddress RememberedServer();
void RememberServer(const ServerAddress& server);

// A TNC on a serial line (or a pseudo-terminal): its device, speed and flow
// control; and whether the connect dialog last chose it over a server.
struct SerialLine {
  QString device;
  int bitsPerSecond = 9600;
  bool rtsCts = false;
};
SerialLine RememberedSerialLine();
void RememberSerialLine(const SerialLine& line);
// The kind of source the connect dialog chose last.
SourceKind RememberedSourceKind();
void RememberSourceKind(SourceKind kind);

// Whether the window keeps every record in the archive (at first it does),
// the archive (a file or a server URI; at first the default file) and the
// receiving station (at first this computer's host name).
struct ArchiveSettings {
  bool keep = true;
  QString location;
  QString station;
};
ArchiveSettings RememberedArchive();
void RememberArchive(const ArchiveSettings& settings);

// The main window's size, place and whether it was maximised. Restoring is
// false when nothing was remembered; a place off today's screens is moved
// onto one.
void RememberWindowGeometry(const QWidget& window);
bool RestoreWindowGeometry(QWidget& window);

}  // namespace orvinel
