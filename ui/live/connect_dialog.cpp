#include "connect_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace orvinel {

QString DefaultCaptureFile(const QString& documentsFolder, const QDateTime& now) {
  return QDir(documentsFolder)
      .filePath(QStringLiteral("orvinel/") +
                now.toUTC().toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".kss"));
}

ConnectDialog::ConnectDialog(const LiveTarget& proposed, FileDialog& files, QWidget* parent)
    : QDialog(parent),
      files_(files),
      proposedFolder_(QFileInfo(proposed.captureFile).absolutePath()) {
  setObjectName(QStringLiteral("ConnectDialog"));
  setWindowTitle(QStringLiteral("Connect to KISS Server"));

  host_ = new QLineEdit(proposed.server.host, this);
  host_->setObjectName(QStringLiteral("ServerHost"));
  port_ = new QSpinBox(this);
  port_->setObjectName(QStringLiteral("ServerPort"));
  port_->setRange(1, 65535);
  port_->setValue(proposed.server.port);
  file_ = new QLineEdit(proposed.captureFile, this);
  file_->setObjectName(QStringLiteral("CaptureFile"));
  file_->setMinimumWidth(file_->fontMetrics().horizontalAdvance(proposed.captureFile) + 16);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  browse_->setObjectName(QStringLiteral("CaptureBrowse"));
  browse_->setAutoDefault(false);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect_ = buttons->button(QDialogButtonBox::Ok);
  connect_->setText(QStringLiteral("&Connect"));
  connect_->setObjectName(QStringLiteral("ConnectButton"));
  connect_->setDefault(true);

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("&Host:"), host_);
  form->addRow(QStringLiteral("&Port:"), port_);
  // A row of a layout gets no buddy from the form: its label names the field itself.
  auto* fileLabel = new QLabel(QStringLiteral("&Record to:"), this);
  fileLabel->setBuddy(file_);
  form->addRow(fileLabel, fileRow);
  form->addRow(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse_, &QPushButton::clicked, this, &ConnectDialog::Browse);
  connect(host_, &QLineEdit::textChanged, this, &ConnectDialog::EnableConnect);
  connect(file_, &QLineEdit::textChanged, this, &ConnectDialog::EnableConnect);
  EnableConnect();
}

LiveTarget ConnectDialog::Target() const {
  // A bare name goes where the proposed file would have gone.
  return {{host_->text().trimmed(), static_cast<quint16>(port_->value())},
          QDir::cleanPath(QDir(proposedFolder_).absoluteFilePath(file_->text().trimmed()))};
}

void ConnectDialog::Browse() {
  const QString chosen = files_.ChooseRecordingFile(
      this, {{QStringLiteral("KISS Files (*.kss)"), {QStringLiteral("*.kss")}}},
      file_->text().trimmed());
  if (!chosen.isEmpty()) file_->setText(chosen);
}

void ConnectDialog::EnableConnect() {
  connect_->setEnabled(!host_->text().trimmed().isEmpty() && !file_->text().trimmed().isEmpty());
}

}  // namespace orvinel
