#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "user_settings.h"

namespace orvinel {

// File > Preferences: whether the window keeps every record it reads or
// receives in the archive, which archive (a file or a postgresql:// URI) and
// the name of the receiving station. A server's password shows as a mask.
class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  PreferencesDialog(const ArchiveSettings& settings, QWidget* parent);

  ArchiveSettings Chosen() const;

  QCheckBox* KeepBox() const { return keep_; }
  QLineEdit* ArchiveBox() const { return archive_; }
  QLineEdit* StationBox() const { return station_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  const QString location_;  // as remembered, password and all
  QCheckBox* keep_;
  QLineEdit* archive_;
  QLineEdit* station_;
  QPushButton* ok_;
};

}  // namespace orvinel
