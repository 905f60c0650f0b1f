#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "file_dialog.h"
#include "user_settings.h"

namespace orvinel {

// Where a live connection goes and what it records to.
struct LiveTarget {
  ServerAddress server;
  QString captureFile;
};

// A new recording's name: <documents>/orvinel/<YYYY-MM-DD_HHMMSS>.kss, the time in UTC.
QString DefaultCaptureFile(const QString& documentsFolder, const QDateTime& now);

// "Connect to KISS Server": the server's host and port and the capture file
// to record to. Connect is greyed out while a field is empty.
class ConnectDialog : public QDialog {
  Q_OBJECT

 public:
  ConnectDialog(const LiveTarget& proposed, FileDialog& files, QWidget* parent);

  LiveTarget Target() const;

  QLineEdit* HostBox() const { return host_; }
  QSpinBox* PortBox() const { return port_; }
  QLineEdit* FileBox() const { return file_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* ConnectButton() const { return connect_; }

 private:
  void Browse();
  void EnableConnect();

  FileDialog& files_;
  const QString proposedFolder_;
  QLineEdit* host_;
  QSpinBox* port_;
  QLineEdit* file_;
  QPushButton* browse_;
  QPushButton* connect_;
};

}  // namespace orvinel
