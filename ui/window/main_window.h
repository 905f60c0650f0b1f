#pragma once

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <memory>
#include <set>

#include "about_window.h"
#include "archive_keeper.h"
#include "batch_loader.h"
#include "channel_panel.h"
#include "chart_frame.h"
#include "command_views.h"
#include "export_commands.h"
#include "frame_log.h"
#include "frame_log_view.h"
#include "history_window.h"
#include "live_connection.h"
#include "platform_services.h"
#include "qt_chart.h"
#include "record_check.h"
#include "settings_file.h"
#include "snapshot_command.h"
#include "snapshot_surface.h"
#include "store.h"
#include "twips.h"
#include "user_settings.h"

namespace orvinel {

// Form1: the frame log, the channel panel, the record's times, the chart and
// the bottom row of snapshot button, status line, counter and record browser.
class MainWindow : public QMainWindow, public BatchView, public ExportView, public SnapshotView {
  Q_OBJECT

 public:
  // The window's controls alone: app/ makes the parts and wires them to it.
  explicit MainWindow(Store& store, PlatformServices services = PlatformServices::Qt(),
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // What the window's commands and connections are; it keeps them for its life.
  struct Parts {
    std::unique_ptr<ArchiveKeeper> keeper;
    std::unique_ptr<LiveConnection> live;
    std::unique_ptr<BatchLoader> batch;
    std::unique_ptr<ExportCommands> exports;
    std::unique_ptr<SnapshotCommand> snapshot;
  };
  void Adopt(Parts parts);
  const PlatformServices& Services() const { return services_; }

  void LoadFinished() override;
  void ShowHourglass() override;

  // The views the commands have of the window.
  QWidget* MessageParent() override { return this; }
  void ShowStatus(const QString& text, bool fromStart = false) override;
  QLineEdit* StatusLine() const { return status_; }
  void ClearPanel() override;
  // The chart area tells a new user what to do until the first batch or
  // connection; then it goes for good.
  void HideStartHint() override;
  void SetOpenCommandsEnabled(bool enabled) override;
  std::string ReceptionTime() const override { return rxTime_; }
  void SetReceptionTime(const std::string& rxTime) override { rxTime_ = rxTime; }
  void AppendLog(const LogLines& lines) override;
  void FileRead(const BatchFile& file, const std::string& rxTime,
                std::optional<std::uint64_t> stoppedAt, std::int64_t frames) override;
  void BatchEnded() override;
  void ShowLoadProgress(int percent) override;
  // Whether a pass's records may come now: not while those before them
  // still wait to be archived, so memory stays bounded.
  bool ReadyForMoreRecords();
  // Whether the browser stands on a record of the current batch.
  bool RecordOnDisplay() const override;
  PanelTexts DisplayedTexts() const override;
  QList<QWidget*> HiddenForPicture() const override;
  QWidget* ClientArea() const override { return centralWidget(); }
  SnapshotSurface* Surface() const override { return snapshotSurface_; }

  void InitChannelLabels();
  void SelectChannel(int index);
  void ToggleBars();
  void ShowBrowsedRecord();
  void ShowRecord(int n);

  // "Connect to KISS Server...": asks for the server and the capture file,
  // then shows the frames as they arrive.
  void ConnectToServer();
  // "Disconnect": ends the connection; the records so far stay.
  void Disconnect();
  LiveConnection* Live() const { return live_.get(); }

  ChannelPanel* Panel() const { return panel_; }
  QtChart* Chart() const { return chart_; }
  FrameLogView* FrameLogWidget() const { return frameLog_; }
  const FrameLog& Log() const { return log_; }
  QScrollBar* Browser() const { return browser_; }
  const BatchFileList& FileList() const { return batch_->Files(); }
  bool BatchRunning() const { return batch_->Running(); }
  QLabel* RxTimeLabel() const { return panel_->RxTime(); }
  QLabel* StatisticsLine() const { return chartFrame_->Statistics(); }
  QLabel* StartHint() const { return chartFrame_->StartHint(); }
  QCheckBox* BarsCheck() const { return chartFrame_->BarsCheck(); }
  QPushButton* SnapshotButton() const { return snapshotButton_; }
  QProgressBar* LoadBar() const { return loadBar_; }
  QPushButton* StopReadingButton() const { return stopReading_; }
  // The folder pictures go to, as the system's bytes, ending in "/".
  const std::string& PictureFolder() const { return snapshot_->Folder(); }
  int SelectedChannel() const { return selectedChannel_; }
  AboutWindow* About() const { return about_; }

  // "Preferences...": whether and where every record is archived.
  void ShowPreferences();
  ArchiveKeeper& Keeper() { return *keeper_; }

  // "Info": opens the one about window, or brings it to the front.
  void ShowAbout();
  // The History window over the archive the preferences name; one at a time.
  void ShowHistory();

  // "Exit": ends the program at once; a running batch stops before its next file.
  // While the archive catches up with a batch, the user is asked first.
  void ExitProgram();

  // Files named on the command line or dropped: one batch, as if chosen in
  // the open dialog. False when refused because a batch runs or the user
  // keeps a connection.
  bool OpenFiles(const QByteArrayList& paths);

  // What app/ wires the parts to.
  void ApplySettings(const Settings& settings);
  void ApplyArchiveSettings(const ArchiveSettings& settings);
  // The archive's word on a batch or pass, in the status line.
  void TellArchived(qint64 added, qint64 alreadyThere);
  void TellArchiveFailed(const QString& reason);
  // How far the archive has got with the batch's records, once the batch is read.
  void TellArchiving(qint64 written);
  // The connection's state, after the last thing told of the pass.
  void ShowLiveStatus(const QString& text);
  // Files are read only once a connection has ended: asks to end it.
  bool MayOpenFiles();
  // After frames have arrived: the log, the chart of the channel the user
  // chose, and the browser on the newest record unless moved away from it.
  void LiveRefresh();
  void TellRecordingFailure(const QString& file, const QString& reason);
  // A block of the pass, its records already in the table: the log and the archive.
  void TakePassBlock(const PassBlock& block);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether to quit while the archive is behind the batch read: asked.
  bool MayQuitWhileArchiving();
  void BuildControls(const Twips& twips);
  // The bar of a long load beside the status line, and its stop command
  // (also Escape).
  void BuildLoadProgress(QHBoxLayout* row, int height);
  void BuildMenus();
  // The record browser's keys and the channel keys (Alt+0 to Alt+8).
  void BuildKeys();
  QByteArrayList DroppedFiles(const QMimeData* mime) const;
  // The batch or pass is over: the archive tells what it added.
  void EndArchiveRun();
  // Draws a channel with the record on display marked and its statistics below.
  void DrawChannel(int channel);
  QString StatisticsText(int channel, std::size_t beyondLimits) const;
  // The limits file as it is now; what is wrong in it, for the status line.
  QString LoadLimits();
  // Marks the values of the record on display beyond their limits (none: clears).
  void ShowLimitMarks(const TlmRecord* record);
  // The satellite whose limits the chart draws: that of the record on display.
  std::string ShownSatellite() const;
  // New records of a pass, from slot `first` to `last`: a red limit crossed
  // or a reset is told in the status line and by the desktop, once per
  // channel and pass.
  void WatchLiveRecords(int first, int last);
  void TellLive(int key, const QString& title, const QString& text);
  QString DescribeRecord(int row) const;
  void EnableLiveCommands();

  Store& store_;
  PlatformServices services_;
  std::unique_ptr<ArchiveKeeper> keeper_;
  qint64 keptInRun_ = 0;  // records handed to the archive in this batch or pass
  bool archiveOn_ = false;
  qint64 archivedOfRun_ = 0;   // records of the run's files the archive has written
  qint64 archivingTotal_ = 0;  // of the batch read, while the archive catches up
  std::string rxTime_;         // in force: it carries from batch to batch and pass
  QAction* openKiss_;
  QAction* openText_;
  QAction* connect_;
  QAction* disconnect_;
  QAction* exit_;
  QAction* preferences_;
  QAction* history_;
  QAction* writeCsv_;
  QAction* writeTlm_;
  QAction* info_;
  bool openTextWasEnabled_ = false;
  bool batchRunning_ = false;
  FrameLog log_;
  std::size_t linesShown_ = 0;  // lines of the log the view knows of
  FrameLogView* frameLog_;
  ChannelPanel* panel_;
  ChartFrame* chartFrame_;
  QtChart* chart_;
  QPushButton* snapshotButton_;
  QLineEdit* status_;
  QProgressBar* loadBar_;
  QPushButton* stopReading_;
  QShortcut* stopShortcut_;
  QLineEdit* counter_;
  QScrollBar* browser_;
  std::unique_ptr<BatchLoader> batch_;
  std::unique_ptr<ExportCommands> exports_;
  std::unique_ptr<SnapshotCommand> snapshot_;
  std::unique_ptr<LiveConnection> live_;
  int liveShownCount_ = 0;
  Limits limits_;
  std::unique_ptr<RecordCheck> liveCheck_;  // the pass's beacons, in the order they come
  std::set<int> toldInPass_;                // channels told, and kResetTold
  QString liveTold_;                        // the last of them, kept in the status line
  QString liveStatus_;                      // what the connection said last
  int selectedChannel_ = 0;                 // records the browser knew of at the last refresh
  SnapshotSurface* snapshotSurface_;
  QPointer<AboutWindow> about_;
  QPointer<HistoryWindow> historyWindow_;
};

}  // namespace orvinel
