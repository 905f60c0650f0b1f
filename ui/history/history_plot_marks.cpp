// What the History plot marks besides the values: the limits' zones behind
// it, the columns beyond them and the events of the beacons.
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "colors.h"
#include "history_plot.h"

namespace orvinel {
namespace {

constexpr int kMarkHeight = 4;
constexpr int kEventReach = 4;  // pixels either side of a mark that tell its text

QColor Zone(LimitLevel level) {
  QColor color = LimitColor(level);
  // The zone colours are made translucent, red slightly less so, so the grid and values show
  // through.
  color.setAlpha(level == LimitLevel::Red ? 40 : 32);
  return color;
}

}  // namespace

void HistoryPlot::SetLimits(const ChannelLimits& limits) {
  limits_ = limits;
  update();
}

void HistoryPlot::SetEvents(std::vector<Event> events) {
  events_ = std::move(events);
  update();
}

std::optional<LimitLevel> HistoryPlot::ColumnBeyond(int column) const {
  if (column < 0 || column >= static_cast<int>(buckets_.size())) return {};
  const SummaryBucket& bucket = buckets_[static_cast<std::size_t>(column)];
  if (bucket.count == 0) return {};
  const ChannelSummary& value = bucket.channels[static_cast<std::size_t>(channel_)];
  // Only the column's extremes are checked: a crossing by either the minimum or the maximum marks
  // the column.
  const std::optional<LimitCrossing> low = CrossingOf(limits_, value.minimum);
  const std::optional<LimitCrossing> high = CrossingOf(limits_, value.maximum);
  // Red outranks yellow: any red crossing makes the column red, otherwise any crossing makes it
  // yellow.
  if ((low && low->Level() == LimitLevel::Red) || (high && high->Level() == LimitLevel::Red))
    return LimitLevel::Red;
  if (low || high) return LimitLevel::Yellow;
  return {};
}

void HistoryPlot::DrawLimitZones(QPainter& painter, const QRect& area, double low,
                                 double high) const {
  const auto y = [&](double value) {
    // The same mapping as paintEvent's, but clamped to the area, so limits off the scale are cut
    // at its edge.
    return std::clamp(area.bottom() - (value - low) * (area.height() - 1) / (high - low),
                      static_cast<double>(area.top()), static_cast<double>(area.bottom()));
  };
  const auto band = [&](double from, double to, LimitLevel level) {
    const double top = y(std::max(from, to));
    const double bottom = y(std::min(from, to));
    // A zone wholly off the scale collapses to zero height: with the scale starting at 0 and a
    // red-low limit of -5, both edges clamp to the bottom and nothing is filled.
    if (bottom > top)
      painter.fillRect(QRectF(area.left(), top, area.width(), bottom - top), Zone(level));
  };
  const std::optional<double> redLow = limits_[LimitName::RedLow];
  const std::optional<double> yellowLow = limits_[LimitName::YellowLow];
  const std::optional<double> yellowHigh = limits_[LimitName::YellowHigh];
  const std::optional<double> redHigh = limits_[LimitName::RedHigh];
  // Each zone starts where the next outer limit ends, or at the scale's edge when that limit is
  // absent: with the scale from 0, red-low 10 and yellow-low 20, red covers 0 to 10 and yellow 10
  // to 20.
  if (redLow) band(low, *redLow, LimitLevel::Red);
  if (yellowLow) band(redLow.value_or(low), *yellowLow, LimitLevel::Yellow);
  if (yellowHigh) band(*yellowHigh, redHigh.value_or(high), LimitLevel::Yellow);
  if (redHigh) band(*redHigh, high, LimitLevel::Red);
}

void HistoryPlot::DrawMarks(QPainter& painter, const QRect& area) const {
  // Columns beyond a limit: a strip along the lower edge in the limit's colour.
  const auto count = static_cast<int>(buckets_.size());
  for (int column = 0; column < count; ++column)
    if (const std::optional<LimitLevel> level = ColumnBeyond(column)) {
      // Integer pixel bounds of the column's share of the width; the strip is at least one pixel
      // wide.
      const int left = area.left() + column * area.width() / count;
      const int right = area.left() + (column + 1) * area.width() / count;
      painter.fillRect(
          QRect(left, area.bottom() - kMarkHeight + 1, std::max(1, right - left), kMarkHeight),
          LimitColor(*level));
    }
  // Events: a small triangle hanging from the upper edge.
  if (until_ <= from_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(90, 40, 140));
  for (const Event& event : events_) {
    // The same time-to-x mapping as TimeMarks, so events line up with the time axis.
    const double x = area.left() + static_cast<double>(event.time - from_) * area.width() /
                                       static_cast<double>(until_ - from_);
    // The triangle is 2 * kEventReach wide and deep, pointing down from the top edge.
    painter.drawPolygon(
        QPolygonF({QPointF(x - kEventReach, area.top()), QPointF(x + kEventReach, area.top()),
                   QPointF(x, area.top() + 2 * kEventReach)}));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
}

QString HistoryPlot::EventAt(int x) const {
  // Guards the division by the span below.
  if (until_ <= from_) return {};
  const QRect area = PlotArea();
  QString text;
  for (const Event& event : events_) {
    const double at = area.left() + static_cast<double>(event.time - from_) * area.width() /
                                        static_cast<double>(until_ - from_);
    // Every event within kEventReach pixels matches, so marks close together report all their
    // texts, one per line.
    if (std::abs(at - x) <= kEventReach)
      text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + event.text;
  }
  return text;
}

}  // namespace orvinel
