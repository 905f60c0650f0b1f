#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "history_plot.h"
#include "history_query.h"

namespace orvinel {

// Up to four channels of one satellite over any stretch of the archive, on a
// real time axis; each change of the stretch asks the archive's summaries
// again, off the event loop. The choices are remembered.
class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPlots = 4;
  // `now` gives milliseconds since 1970 UTC; tests put their own clock in.
  HistoryWindow(const std::string& archive, std::function<std::int64_t()> now,
                QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // The stretch shown, in milliseconds since 1970 UTC.
  std::int64_t ShownFrom() const { return from_; }
  std::int64_t ShownUntil() const { return until_; }
  HistoryPlot* Plot(int k) const { return plots_[static_cast<std::size_t>(k)]; }
  // Answers delivered so far: a test waits for the next one.
  int Answers() const { return answers_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FillSatellites(const std::vector<std::string>& satellites, const QString& failure);
  // The range chosen in the controls; `given` keeps the stretch shown now.
  void AskChosen();
  void AskShown(std::int64_t from, std::int64_t until);
  void Ask(HistoryRequest request);
  void TakeAnswer(const HistoryAnswer& answer);
  void ZoomAround(double at, double factor);
  void PanBy(double fraction);
  void ShowPlots();
  std::vector<int> ChosenChannels() const;
  void Remember() const;

  std::function<std::int64_t()> now_;
  HistoryQuery* query_;
  QComboBox* satellite_;
  std::array<QComboBox*, kPlots> channels_{};
  QComboBox* range_;
  QDateTimeEdit* fromEdit_;
  QDateTimeEdit* untilEdit_;
  QLabel* status_;
  std::array<HistoryPlot*, kPlots> plots_{};
  std::int64_t from_ = 0;
  std::int64_t until_ = 0;
  std::int64_t chosenFrom_ = 0;  // what Home returns to
  std::int64_t chosenUntil_ = 0;
  bool askedChosen_ = false;  // the newest request is of the chosen range
  int answers_ = 0;
};

}  // namespace orvinel
