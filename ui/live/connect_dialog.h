#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "file_dialog.h"
#include "user_settings.h"

namespace orvinel {

// Where a live connection goes (a KISS server or datagrams to an address
// and port here, or a TNC on a serial line) and what it records to.
struct LiveTarget {
  ServerAddress server;
  QString captureFile;
  SourceKind kind = SourceKind::KissServer;
  SerialLine serial;
};

// A new recording's name: <documents>/orvinel/<YYYY-MM-DD_HHMMSS>.kss, the time in UTC.
QString DefaultCaptureFile(const QString& documentsFolder, const QDateTime& now);

// "Connect to KISS Server": a KISS TCP server (host and port), a serial
// port (one of those that exist, or any path; speed; RTS/CTS) or KISS over
// UDP (the address and port here that the datagrams are sent to), and the
// capture file to record to. Connect is greyed out while a field is empty;
// a capture file that is the archive file (`archiveFile`, empty for none or
// a server) is refused, since recording into it would ruin both.
class ConnectDialog : public QDialog {
  Q_OBJECT

 public:
  ConnectDialog(const LiveTarget& proposed, const QString& archiveFile, FileDialog& files,
                QWidget* parent);

  LiveTarget Target() const;

  QComboBox* SourceBox() const { return source_; }
  QLineEdit* HostBox() const { return host_; }
  QSpinBox* PortBox() const { return port_; }
  QComboBox* DeviceBox() const { return device_; }
  QComboBox* SpeedBox() const { return speed_; }
  QCheckBox* RtsCtsBox() const { return rtsCts_; }
  QLineEdit* FileBox() const { return file_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* ConnectButton() const { return connect_; }
  // Why Connect was refused; hidden while there is nothing to say.
  QLabel* Refusal() const { return refusal_; }

  void accept() override;

 private:
  void Browse();
  void EnableConnect();
  void ShowSourceRows();
  bool SerialChosen() const;

  FileDialog& files_;
  const QString proposedFolder_;
  const QString archiveFile_;
  QFormLayout* form_;
  QComboBox* source_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* device_;
  QComboBox* speed_;
  QCheckBox* rtsCts_;
  QLineEdit* file_;
  QPushButton* browse_;
  QPushButton* connect_;
  QLabel* refusal_;
};

}  // namespace orvinel
