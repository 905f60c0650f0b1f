// The main window's archive: every record of a batch or pass kept there,
// what the archive says of it in the status line, the preferences and the
// History window over it.
#include <QDateTime>
#include <QFile>
#include <QLocale>

#include "main_window.h"
#include "preferences_dialog.h"

namespace orvinel {

void MainWindow::ShowPreferences() {
  PreferencesDialog dialog(RememberedArchive(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const ArchiveSettings chosen = dialog.Chosen();
  RememberArchive(chosen);
  ApplyArchiveSettings(chosen);
  // A server may be far away or down: whether it answers is found off this
  // thread and told when known.
  const std::string location = QFile::encodeName(chosen.location).toStdString();
  if (chosen.keep && IsServerLocation(location)) {
    status_->setText(QStringLiteral("Looking for the archive at %1…")
                         .arg(QString::fromStdString(ArchiveName(location))));
    keeper_->Probe(location);
  }
}

void MainWindow::ApplyArchiveSettings(const ArchiveSettings& settings) {
  archiveOn_ = settings.keep;
  keeper_->Configure(QFile::encodeName(settings.location).toStdString(),
                     settings.station.toStdString());
}

void MainWindow::FileRead(const BatchFile& file, const std::string& rxTime,
                          std::optional<std::uint64_t> stoppedAt, std::int64_t frames) {
  if (!archiveOn_) return;
  keptInRun_ += frames;
  keeper_->KeepCapture({file.path, file.kind, rxTime, stoppedAt, frames});
}

void MainWindow::TellArchiving(qint64 written) {
  archivedOfRun_ = written;
  // While the files are read, the status line names the one being read; a
  // run done at once is told by its end alone.
  if (archivingTotal_ == 0 || written >= archivingTotal_) return;
  const QLocale locale;
  constexpr qint64 kMillion = 1000000;
  const auto millions = [&](qint64 count) {
    return locale.toString(static_cast<double>(count) / kMillion, 'f', 1);
  };
  status_->setText(archivingTotal_ >= kMillion
                       ? QStringLiteral("archiving: %1 of %2 million records")
                             .arg(millions(written), millions(archivingTotal_))
                       : QStringLiteral("archiving: %1 of %2 records")
                             .arg(locale.toString(written), locale.toString(archivingTotal_)));
}

void MainWindow::BatchEnded() {
  if (keptInRun_ > 0 && archivedOfRun_ < keptInRun_) archivingTotal_ = keptInRun_;
  EndArchiveRun();
}

void MainWindow::EndArchiveRun() {
  if (keptInRun_ == 0) return;
  keptInRun_ = 0;
  keeper_->EndRun();
}

bool MainWindow::MayQuitWhileArchiving() {
  if (archivingTotal_ == 0 || archivedOfRun_ >= archivingTotal_) return true;
  // Nothing is lost by quitting (the files are still there and the archive
  // adds nothing twice), but the user must know that the archive is behind.
  const QLocale locale;
  return services_.messages->Ask(
      this, QStringLiteral("Orvinel"),
      QStringLiteral("The archive has %1 of the %2 records read so far. Quit anyway? The rest is "
                     "added when the files are read again.")
          .arg(locale.toString(archivedOfRun_), locale.toString(archivingTotal_)));
}

void MainWindow::TellArchived(qint64 added, qint64 alreadyThere) {
  archivingTotal_ = 0;
  archivedOfRun_ = 0;
  status_->setText(QStringLiteral("%1 %2 added to the archive (%3 %4 already there)")
                       .arg(added)
                       .arg(added == 1 ? QStringLiteral("record") : QStringLiteral("records"))
                       .arg(alreadyThere)
                       .arg(alreadyThere == 1 ? QStringLiteral("was") : QStringLiteral("were")));
}

void MainWindow::TellArchiveFailed(const QString& reason) {
  archivingTotal_ = 0;
  archivedOfRun_ = 0;
  status_->setText(QStringLiteral("The records could not be archived: ") + reason);
  status_->home(false);
}

void MainWindow::ShowHistory() {
  if (!historyWindow_) {
    historyWindow_ = new HistoryWindow(
        QFile::encodeName(RememberedArchive().location).toStdString(),
        [] { return QDateTime::currentMSecsSinceEpoch(); }, *services_.dialog, this);
    connect(historyWindow_, &HistoryWindow::ExportStopped, this, [this](const QString& path) {
      status_->setText(QStringLiteral("The History window was closed while %1 was written: the "
                                      "export was stopped and no file was left")
                           .arg(path));
      status_->home(false);
    });
  }
  historyWindow_->show();
  historyWindow_->raise();
  historyWindow_->activateWindow();
}

}  // namespace orvinel
