#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive.h"
#include "channel_limits.h"

namespace orvinel {

// One channel over a stretch of time, drawn from the archive's summaries:
// per pixel column the band from the least to the greatest value and the
// mean as a line; a column of one beacon is a point. Beacons more than ten
// minutes apart (between passes) are not joined. The time axis, in UTC, is
// drawn under the plot that shows it.
//
// The mouse asks the window for another stretch: the wheel zooms around
// the pointer, a drag pans, a drag with Shift zooms to what it spans and a
// double click returns to the chosen range. Positions are fractions of the
// plot's width.
class HistoryPlot : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryPlot(QWidget* parent);

  // The summaries of [from, until): `channel` is the place of this plot's
  // channel in each bucket.
  void Show(std::int64_t from, std::int64_t until, const std::vector<SummaryBucket>& buckets,
            int channel);
  void SetTitle(const QString& caption, const QString& unit);
  void SetTimeAxisShown(bool shown);
  // The channel's limits: their zones lie behind the plot, and columns
  // beyond them are marked along its lower edge.
  void SetLimits(const ChannelLimits& limits);
  // Events of the beacons shown, marked along the plot's upper edge; the
  // pointer on a mark tells its text.
  struct Event {
    std::int64_t time;
    QString text;
  };
  void SetEvents(std::vector<Event> events);
  const std::vector<Event>& Events() const { return events_; }
  // The marks of the time axis and where their labels stand.
  struct TimeMark {
    int x = 0;
    QString label;
    int labelLeft = 0;
    int labelWidth = 0;
  };
  std::vector<TimeMark> TimeMarks() const;
  // The worst limit a column's values are beyond, if any.
  std::optional<LimitLevel> ColumnBeyond(int column) const;
  // Pixel columns the plot has for buckets.
  int Columns() const;
  // What hovering column `column` tells.
  QString DescribeColumn(int column) const;
  // The beacon alone in column `column`: its time; none for other columns.
  std::optional<std::int64_t> SingleBeaconAt(int column) const;
  // Adds to the tip of the hovered beacon received at `time`, if it is still hovered.
  void AddToTip(std::int64_t time, const QString& more);
  // The least and greatest value drawn (none when no bucket has a beacon).
  bool ValueRange(double& low, double& high) const;

 signals:
  void ZoomAround(double at, double factor);
  void PanBy(double fraction);
  void ZoomTo(double from, double to);
  void ResetAsked();
  // A column of a single beacon, received at `time`, was clicked or is
  // under the pointer.
  void BeaconClicked(std::int64_t time);
  void BeaconHovered(std::int64_t time);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRect PlotArea() const;
  void DrawLimitZones(QPainter& painter, const QRect& area, double low, double high) const;
  void DrawMarks(QPainter& painter, const QRect& area) const;
  // The text of the event marked at x, or nothing.
  QString EventAt(int x) const;
  double Fraction(int x) const;
  int ColumnAt(int x) const;

  std::int64_t from_ = 0;
  std::int64_t until_ = 0;
  std::vector<SummaryBucket> buckets_;
  int channel_ = 0;
  QString caption_;
  QString unit_;
  bool timeAxis_ = false;
  bool dragging_ = false;
  bool zoomingToRect_ = false;
  int dragStart_ = 0;
  int dragLast_ = 0;
  std::optional<std::int64_t> hovered_;  // the single beacon under the pointer
  ChannelLimits limits_;
  std::vector<Event> events_;
  QString tip_;
};

}  // namespace orvinel
