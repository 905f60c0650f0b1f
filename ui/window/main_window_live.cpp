// The main window's live connection: the connect and disconnect commands and
// the refresh after frames have arrived.
#include <QDateTime>
#include <QFile>

#include "archive.h"
#include "channel_schema.h"
#include "connect_dialog.h"
#include "main_window.h"
#include "user_settings.h"

namespace orvinel {
void MainWindow::EnableLiveCommands() {
  connect_->setEnabled(!batchRunning_ && !live_->Active());
  disconnect_->setEnabled(live_->Active());
}

void MainWindow::ConnectToServer() {
  if (batchRunning_ || live_->Active()) return;
  const ArchiveSettings archive = RememberedArchive();
  const bool archiveIsFile =
      archive.keep && !IsServerLocation(QFile::encodeName(archive.location).toStdString());
  ConnectDialog dialog(
      {RememberedServer(),
       DefaultCaptureFile(services_.documentsFolder, QDateTime::currentDateTimeUtc()),
       RememberedSourceKind(), RememberedSerialLine()},
      archiveIsFile ? archive.location : QString(), *services_.dialog, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const LiveTarget target = dialog.Target();
  RememberServer(target.server);
  RememberSerialLine(target.serial);
  RememberSourceKind(target.kind);

  if (const Failure failure = live_->Start(target, rxTime_, archiveOn_)) {
    services_.messages->Show(this, QStringLiteral("Orvinel"),
                             QStringLiteral("Cannot record to %1: %2")
                                 .arg(target.captureFile, QString::fromLocal8Bit(failure->c_str())),
                             MessageIcon::Warning);
    return;
  }
  LoadLimits();
  liveCheck_ = std::make_unique<RecordCheck>(limits_);
  toldInPass_.clear();
  liveTold_.clear();
  // The pass is archived as coming from the server.
  keeper_->SetInput(live_->ServerText().toStdString());
  keeper_->StartPass();
  // The table starts empty, as for an open command; the frame log keeps its lines.
  HideStartHint();
  InitChannelLabels();
  for (int k = 0; k < kChannelCount; ++k) panel_->SetValueText(k, QString());
  store_.ResetCount();
  store_.CurrentFile = QFile::encodeName(target.captureFile).toStdString();
  liveShownCount_ = 0;
  browser_->setValue(1);
  ShowBrowsedRecord();
  DrawChannel(selectedChannel_);
  EnableLiveCommands();
}

void MainWindow::Disconnect() {
  live_->Stop();
  rxTime_ = live_->RxTime();
  EndArchiveRun();
  EnableLiveCommands();
}

bool MainWindow::MayOpenFiles() {
  if (!live_->Active()) return true;
  if (!services_.messages->Ask(this, QStringLiteral("Orvinel"),
                               QStringLiteral("Disconnect from %1?").arg(live_->ServerText())))
    return false;
  Disconnect();
  return true;
}

void MainWindow::LiveRefresh() {
  keeper_->Flush();  // at most ten times a second: each record archived within a second
  if (log_.LineCount() != linesShown_) {
    linesShown_ = log_.LineCount();
    frameLog_->LinesAdded();
  }
  const int count = store_.TlmCount;
  if (count == liveShownCount_) return;  // the table is full: only the log grew

  // The browser follows the newest record while it stands on the last one.
  const bool following = browser_->value() >= liveShownCount_;
  WatchLiveRecords(liveShownCount_ + 1, count);
  liveShownCount_ = count;
  bool chosen = false;
  for (int k = 0; k < kChannelCount; ++k) chosen = chosen || panel_->ChannelButton(k)->isChecked();
  if (chosen) {
    DrawChannel(selectedChannel_);
  } else {
    SelectChannel(kFirstChartChannel);
    panel_->ChannelButton(kFirstChartChannel)->setChecked(true);
  }
  browser_->setMaximum(std::max(1, count));
  if (following && browser_->value() != count)
    browser_->setValue(count);  // its change shows the record
  else
    ShowBrowsedRecord();
}

void MainWindow::TakePassBlock(const PassBlock& block) {
  AppendLog(block.read.log);
  if (block.archive.empty()) return;
  keptInRun_ += static_cast<qint64>(block.archive.size());
  keeper_->Keep(block.archive);
}

void MainWindow::TellRecordingFailure(const QString& file, const QString& reason) {
  services_.messages->Show(
      this, QStringLiteral("Orvinel"),
      QStringLiteral("Received frames could not be recorded to %1: %2\n\nThe connection goes on "
                     "and the frames are still shown. Later frames are recorded again once "
                     "writing works; this message is not shown again.")
          .arg(file, reason),
      MessageIcon::Warning);
}

}  // namespace orvinel
