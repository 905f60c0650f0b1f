/*
 * A dialog that edits the archive settings: whether to keep records, the archive location and the
 * station name. The location is shown with any password masked, and Chosen passes the edited text
 * and the location the dialog opened with to WithPasswordOf, so the stored password need not be
 * retyped.
 */
#include "preferences_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "server_secrets.h"

namespace orvinel {

PreferencesDialog::PreferencesDialog(const ArchiveSettings& settings, QWidget* parent)
    : QDialog(parent), location_(settings.location) {
  setObjectName(QStringLiteral("Preferences"));
  setWindowTitle(QStringLiteral("Preferences"));
  keep_ = new QCheckBox(QStringLiteral("&Keep every record in the archive"), this);
  keep_->setObjectName(QStringLiteral("KeepInArchive"));
  keep_->setChecked(settings.keep);
  // A server's password is not shown; it stays as long as its mask does.
  archive_ = new QLineEdit(
      QString::fromStdString(WithPasswordMasked(settings.location.toStdString())), this);
  archive_->setObjectName(QStringLiteral("ArchiveLocation"));
  archive_->setToolTip(
      QStringLiteral("A SQLite file, or a PostgreSQL server as "
                     "postgresql://user@host/database"));
  // About 48 average characters wide, so a server URI fits.
  archive_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
  station_ = new QLineEdit(settings.station, this);
  station_->setObjectName(QStringLiteral("StationName"));
  // Where the archive goes matters only while records are kept.
  archive_->setEnabled(settings.keep);
  station_->setEnabled(settings.keep);
  // toggled fires only on a change, so the starting state is set just above.
  connect(keep_, &QCheckBox::toggled, archive_, &QLineEdit::setEnabled);
  connect(keep_, &QCheckBox::toggled, station_, &QLineEdit::setEnabled);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Archive:"), archive_);
  form->addRow(QStringLiteral("&Station:"), station_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Nothing to keep the records in: OK waits for an archive.
  const auto check = [this] {
    // Text of spaces alone counts as no archive.
    ok_->setEnabled(!keep_->isChecked() || !archive_->text().trimmed().isEmpty());
  };
  connect(keep_, &QCheckBox::toggled, this, check);
  connect(archive_, &QLineEdit::textChanged, this, check);

  auto* column = new QVBoxLayout(this);
  column->addWidget(keep_);
  column->addLayout(form);
  column->addWidget(buttons);
}

ArchiveSettings PreferencesDialog::Chosen() const {
  // Both the location and the station are returned without surrounding spaces.
  const std::string shown = archive_->text().trimmed().toStdString();
  return {keep_->isChecked(),
          QString::fromStdString(WithPasswordOf(shown, location_.toStdString())),
          station_->text().trimmed()};
}

}  // namespace orvinel
