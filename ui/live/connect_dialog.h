#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "file_dialog.h"
#include "user_settings.h"

namespace orvinel {

// Where a live connection goes (a KISS server, or a TNC on a serial line
// when serialChosen) and what it records to.
struct LiveTarget {
  ServerAddress server;
  QString captureFile;
  bool serialChosen = false;
  SerialLine serial;
};

// A new recording's name: <documents>/orvinel/<YYYY-MM-DD_HHMMSS>.kss, the time in UTC.
QString DefaultCaptureFile(const QString& documentsFolder, const QDateTime& now);

// "Connect to KISS Server": a KISS TCP server (host and port) or a serial
// port (one of those that exist, or any path; speed; RTS/CTS), and the
// capture file to record to. Connect is greyed out while a field is empty.
class ConnectDialog : public QDialog {
  Q_OBJECT

 public:
  ConnectDialog(const LiveTarget& proposed, FileDialog& files, QWidget* parent);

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

 private:
  void Browse();
  void EnableConnect();
  void ShowSourceRows();
  bool SerialChosen() const;

  FileDialog& files_;
  const QString proposedFolder_;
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
};

}  // namespace orvinel
