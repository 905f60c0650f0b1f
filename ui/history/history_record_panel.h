#pragma once

#include <QLabel>
#include <QWidget>

#include "archive.h"
#include "store.h"

namespace orvinel {

// The History window's side panel: every channel of the beacon last clicked
// in a plot, its reception time, its first station and its receptions, as
// the batch window's panel shows a record.
class HistoryRecordPanel : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryRecordPanel(QWidget* parent);

  void Show(const ArchivedBeacon& beacon);
  // "DK0ORV, 2 receptions": who received the beacon first, and how often it was.
  static QString StationText(const ArchivedBeacon& beacon);
  // What a row shows, by the channel's caption; for tests and screen readers.
  QString ValueText(int channel) const { return values_[channel]->text(); }
  QString Received() const { return received_->text(); }
  QString Station() const { return station_->text(); }

 private:
  PerChannel<QLabel*> values_{};
  QLabel* received_;
  QLabel* station_;
};

}  // namespace orvinel
