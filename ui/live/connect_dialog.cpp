/*
 * Builds the connect form from a proposed LiveTarget and turns its fields back into one with
 * Target. The Source box decides which rows show: host and port, or device, speed and RTS/CTS.
 * Every edit reruns EnableConnect, which hides any old refusal and enables Connect only while the
 * chosen source's field and the capture file are both non-empty. accept resolves the capture path
 * through Target and keeps the dialog open when that path is the archive file.
 */
#include "connect_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSerialPortInfo>
#include <initializer_list>

#include "output_file.h"
#include "serial_fault.h"

namespace orvinel {

// The time is turned into UTC before formatting, so the name does not depend on the machine's time
// zone. QDir::filePath only builds the path under documentsFolder; the orvinel folder is not
// created here.
QString DefaultCaptureFile(const QString& documentsFolder, const QDateTime& now) {
  return QDir(documentsFolder)
      .filePath(QStringLiteral("orvinel/") +
                now.toUTC().toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".kss"));
}

ConnectDialog::ConnectDialog(const LiveTarget& proposed, const QString& archiveFile,
                             FileDialog& files, QWidget* parent)
    : QDialog(parent),
      files_(files),
      proposedFolder_(QFileInfo(proposed.captureFile).absolutePath()),
      archiveFile_(archiveFile) {
  setObjectName(QStringLiteral("ConnectDialog"));
  setWindowTitle(QStringLiteral("Connect to KISS Server"));

  source_ = new QComboBox(this);
  source_->setObjectName(QStringLiteral("SourceKind"));
  // In the order of SourceKind.
  source_->addItems({QStringLiteral("KISS TCP server"), QStringLiteral("Serial port"),
                     QStringLiteral("KISS over UDP")});
  // The cast works only while the three items above stay in SourceKind's order.
  source_->setCurrentIndex(static_cast<int>(proposed.kind));
  host_ = new QLineEdit(proposed.server.host, this);
  host_->setObjectName(QStringLiteral("ServerHost"));
  port_ = new QSpinBox(this);
  port_->setObjectName(QStringLiteral("ServerPort"));
  // Port 0 is left out of the range, so the box can never give it.
  port_->setRange(1, 65535);
  port_->setValue(proposed.server.port);
  device_ = new QComboBox(this);
  device_->setObjectName(QStringLiteral("SerialDevice"));
  device_->setEditable(true);
  device_->setInsertPolicy(QComboBox::NoInsert);
  // The ports that exist, with what they are; the field takes any path.
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
    // The label falls back from description to manufacturer; with neither, the item shows the bare
    // path.
    const QString what = port.description().isEmpty() ? port.manufacturer() : port.description();
    // The item shows the path with its description, while its data holds the path alone; the
    // activated handler below copies that data into the field.
    device_->addItem(
        what.isEmpty() ? port.systemLocation()
                       : port.systemLocation() + QStringLiteral(" (") + what + QStringLiteral(")"),
        port.systemLocation());
  }
  // Set after the items are added, so a proposed device that is not among the listed ports still
  // stands as typed.
  device_->setEditText(proposed.serial.device);
  device_->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
  device_->setAccessibleName(QStringLiteral("Serial device"));
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("SerialSpeed"));
  for (const int speed : kSerialSpeeds) speed_->addItem(QString::number(speed), speed);
  // findData gives -1 for a speed missing from kSerialSpeeds, which leaves the box with no current
  // item; Target then reads the speed as 0.
  speed_->setCurrentIndex(speed_->findData(proposed.serial.bitsPerSecond));
  rtsCts_ = new QCheckBox(QStringLiteral("RTS/CTS &flow control"), this);
  rtsCts_->setObjectName(QStringLiteral("SerialRtsCts"));
  rtsCts_->setChecked(proposed.serial.rtsCts);
  file_ = new QLineEdit(proposed.captureFile, this);
  file_->setObjectName(QStringLiteral("CaptureFile"));
  // The 16 pixels are a margin, so the whole proposed path shows without scrolling.
  file_->setMinimumWidth(file_->fontMetrics().horizontalAdvance(proposed.captureFile) + 16);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  browse_->setObjectName(QStringLiteral("CaptureBrowse"));
  // Without this, Enter in a field could press Browse instead of the default Connect button.
  browse_->setAutoDefault(false);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect_ = buttons->button(QDialogButtonBox::Ok);
  connect_->setText(QStringLiteral("&Connect"));
  connect_->setObjectName(QStringLiteral("ConnectButton"));
  connect_->setDefault(true);

  // Kept as a member because ShowSourceRows hides and shows its rows by field.
  form_ = new QFormLayout(this);
  auto* form = form_;
  form->addRow(QStringLiteral("&Source:"), source_);
  form->addRow(QStringLiteral("&Host:"), host_);
  form->addRow(QStringLiteral("&Port:"), port_);
  form->addRow(QStringLiteral("&Device:"), device_);
  form->addRow(QStringLiteral("Sp&eed:"), speed_);
  form->addRow(QString(), rtsCts_);
  // A row of a layout gets no buddy from the form: its label names the field itself.
  auto* fileLabel = new QLabel(QStringLiteral("&Record to:"), this);
  fileLabel->setBuddy(file_);
  form->addRow(fileLabel, fileRow);
  refusal_ = new QLabel(this);
  refusal_->setObjectName(QStringLiteral("ConnectRefusal"));
  refusal_->setWordWrap(true);
  refusal_->hide();
  // A row without a label spans the whole form; it stays hidden until accept refuses a file.
  form->addRow(refusal_);
  form->addRow(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse_, &QPushButton::clicked, this, &ConnectDialog::Browse);
  connect(host_, &QLineEdit::textChanged, this, &ConnectDialog::EnableConnect);
  connect(device_, &QComboBox::editTextChanged, this, &ConnectDialog::EnableConnect);
  // A listed port puts its path alone in the field.
  connect(device_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { device_->setEditText(device_->itemData(index).toString()); });
  connect(source_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    ShowSourceRows();
    EnableConnect();
  });
  // Runs once by hand, because the connection above fires only on later changes of the source.
  ShowSourceRows();
  connect(file_, &QLineEdit::textChanged, this, &ConnectDialog::EnableConnect);
  // Sets Connect's first state from the proposed values, before the user edits anything.
  EnableConnect();
}

// Example: with the proposed file in /home/u/orvinel, typing b.kss gives /home/u/orvinel/b.kss,
// ../x.kss is cleaned to /home/u/x.kss, and an absolute path stays as typed.
LiveTarget ConnectDialog::Target() const {
  // A bare name goes where the proposed file would have gone.
  return {{host_->text().trimmed(), static_cast<quint16>(port_->value())},
          QDir::cleanPath(QDir(proposedFolder_).absoluteFilePath(file_->text().trimmed())),
          static_cast<SourceKind>(source_->currentIndex()),
          {device_->currentText().trimmed(), speed_->currentData().toInt(), rtsCts_->isChecked()}};
}

bool ConnectDialog::SerialChosen() const {
  // KISS over UDP counts as not serial, so it shares the host and port rows with the TCP server.
  return static_cast<SourceKind>(source_->currentIndex()) == SourceKind::SerialTnc;
}

void ConnectDialog::ShowSourceRows() {
  const bool serial = SerialChosen();
  for (QWidget* field : std::initializer_list<QWidget*>{host_, port_})
    form_->setRowVisible(field, !serial);
  for (QWidget* field : std::initializer_list<QWidget*>{device_, speed_, rtsCts_})
    form_->setRowVisible(field, serial);
  // Shrinks the dialog to the rows left visible, so hidden rows leave no gap.
  adjustSize();
}

void ConnectDialog::Browse() {
  const QString chosen = files_.ChooseRecordingFile(
      this, {{QStringLiteral("KISS Files (*.kss)"), {QStringLiteral("*.kss")}}},
      file_->text().trimmed());
  // An empty result means the chooser was cancelled, and the typed file is kept.
  if (!chosen.isEmpty()) file_->setText(chosen);
}

void ConnectDialog::accept() {
  // The path resolved by Target is compared, not the raw text, so a bare name that lands on the
  // archive is caught too.
  const QString capture = Target().captureFile;
  // An empty archiveFile_ means there is no archive to guard, and any capture file passes.
  if (!archiveFile_.isEmpty() && SameFile(QFile::encodeName(capture).toStdString(),
                                          QFile::encodeName(archiveFile_).toStdString())) {
    refusal_->setText(
        QStringLiteral("%1 is the archive; choose another file to record to.").arg(capture));
    refusal_->show();
    // Returning before QDialog::accept keeps the dialog open and puts the cursor in the field that
    // has to change.
    file_->setFocus();
    return;
  }
  QDialog::accept();
}

void ConnectDialog::EnableConnect() {
  refusal_->hide();
  // Only the field of the chosen source counts: a blank host does not block a serial connection.
  const QString source = SerialChosen() ? device_->currentText() : host_->text();
  connect_->setEnabled(!source.trimmed().isEmpty() && !file_->text().trimmed().isEmpty());
}

}  // namespace orvinel
