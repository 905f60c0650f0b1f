#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "file_dialog.h"
#include "history_plot.h"
#include "history_query.h"
#include "history_record_panel.h"

namespace orvinel {

// Up to four channels of one satellite over any stretch of the archive, on a
// real time axis; each change of the stretch asks the archive's summaries
// again, off the event loop. While the stretch reaches the present it is
// asked again now and then, so a pass being archived shows as it comes. The
// choices are remembered.
class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPlots = 4;
  // `now` gives milliseconds since 1970 UTC; tests put their own clock in.
  HistoryWindow(const std::string& archive, std::function<std::int64_t()> now, FileDialog& dialog,
                QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // The stretch shown, in milliseconds since 1970 UTC.
  std::int64_t ShownFrom() const { return from_; }
  std::int64_t ShownUntil() const { return until_; }
  HistoryPlot* Plot(int k) const { return plots_[static_cast<std::size_t>(k)]; }
  HistoryRecordPanel* RecordPanel() const { return recordPanel_; }
  QLabel* Status() const { return status_; }
  // Answers delivered so far: a test waits for the next one.
  int Answers() const { return answers_; }

  // The commands of the buttons.
  void ExportRange();
  void SavePicture();

 signals:
  // The window closed while the range was being written to `path`: the
  // export was stopped and its partial file removed.
  void ExportStopped(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  static QSettings Stored();
  void FillSatellites(const std::vector<std::string>& satellites, int newest,
                      const QString& failure);
  void ShowBeacon(std::int64_t time, const std::optional<ArchivedBeacon>& beacon);
  // While the stretch shown reaches the present: asks it again.
  void AskAgainIfLive();
  // The range chosen in the controls, or the stretch given. A look is asked
  // again in case the archive has grown; a new choice reads the limits again.
  void AskChosen(bool look = false);
  void AskShown(std::int64_t from, std::int64_t until, bool look = false);
  void Ask(HistoryRequest request);
  void TakeAnswer(const HistoryAnswer& answer);
  void ShowEvents(std::uint64_t generation, const std::vector<HistoryEvent>& events, bool complete);
  // The limits file as it is now.
  void LoadLimits();
  void ZoomAround(double at, double factor);
  void PanBy(double fraction);
  void ShowPlots();
  std::vector<int> ChosenChannels() const;
  void Remember() const;

  std::function<std::int64_t()> now_;
  FileDialog& dialog_;
  HistoryQuery* query_;  // retired, not deleted, when the window goes
  QString exporting_;    // the file being written; empty when none
  QComboBox* satellite_;
  std::array<QComboBox*, kPlots> channels_{};
  QComboBox* range_;
  QDateTimeEdit* fromEdit_;
  QDateTimeEdit* untilEdit_;
  QLabel* status_;
  QWidget* plotArea_;
  std::array<HistoryPlot*, kPlots> plots_{};
  HistoryRecordPanel* recordPanel_;
  QPushButton* exportButton_;
  QPushButton* pictureButton_;
  QTimer liveTimer_;
  bool waiting_ = false;       // a request is out
  std::int64_t clicked_ = -1;  // the beacon asked for the side panel
  std::int64_t hovered_ = -1;  // and for a plot's tip
  std::int64_t from_ = 0;
  std::int64_t until_ = 0;
  std::int64_t chosenFrom_ = 0;  // what Home returns to
  std::int64_t chosenUntil_ = 0;
  bool askedChosen_ = false;  // the newest request is of the chosen range
  int answers_ = 0;
  std::uint64_t shownGeneration_ = 0;  // of the answer on display
  Limits limits_;
};

}  // namespace orvinel
