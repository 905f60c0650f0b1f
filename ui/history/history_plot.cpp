/*
 * Draws one channel of summary buckets as a value-over-time plot and turns mouse gestures into
 * signals that ask for another time span. Show, SetTitle and SetTimeAxisShown only store state and
 * call update(). paintEvent lays out PlotArea, draws the time grid, derives a rounded value scale
 * from ValueRange, then paints limit zones, bands, mean lines, dots and marks in that order, later
 * layers over earlier ones. PlotArea, Fraction and ColumnAt share one geometry, so hover, click
 * and zoom positions map onto the same columns the painter uses. The press, move and release
 * handlers share dragging_, zoomingToRect_, dragStart_, dragLast_ and hovered_.
 */
#include "history_plot.h"

#include <QCursor>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "time_axis.h"
#include "utc_time.h"

namespace orvinel {
namespace {

// Margins in pixels: kLeft holds the value labels, kTitle the caption strip above the plot, and
// kBottomRoom the gap below it when no time axis is drawn.
constexpr int kLeft = 70;
constexpr int kRight = 10;
constexpr int kTitle = 18;
constexpr int kBottomRoom = 6;
constexpr int kLabelGap = 16;
constexpr std::int64_t kJoinGap = 10 * 60 * 1000;  // beacons further apart are passes apart
// Zoom factor per wheel notch of 120 units; wheelEvent raises it to the number of notches turned.
constexpr double kWheelStep = 1.25;
// Value gridlines aimed for; NiceStep is given one fewer, since 5 marks span 4 steps.
constexpr int kValueTicks = 5;
const QColor kBandColor(150, 185, 235);
const QColor kMeanColor(0x1F, 0x5F, 0xBF);
const QColor kGridColor(225, 225, 225);

QString Utc(std::int64_t time) {
  return QString::fromStdString(UtcTextOfTime(time));
}

// Up to 8 significant digits in the user's locale, so tooltips and axis labels share one format.
QString Number(double value) {
  return QLocale().toString(value, 'g', 8);
}

// A round step for about `count` marks over `span`.
double NiceStep(double span, int count) {
  // Example: a span of 7 over 4 steps gives raw 1.75 and power 1, and the first candidate not
  // below it is 2. A span of 0.3 gives raw 0.075, power 0.01 and step 0.1. The span must be
  // positive, which paintEvent ensures.
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double nice : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= nice * power) return nice * power;
  // A fallback for when floating-point rounding leaves raw above every candidate.
  return 10 * power;
}

}  // namespace

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
  // Mouse tracking delivers move events with no button pressed, which the hover tooltip relies on.
  setMouseTracking(true);
  setMinimumHeight(120);
  setFocusPolicy(Qt::NoFocus);
  // Tells Qt that paintEvent covers every pixel, which it keeps by filling the whole rect first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryPlot::Show(std::int64_t from, std::int64_t until,
                       const std::vector<SummaryBucket>& buckets, int channel) {
  from_ = from;
  until_ = until;
  // The buckets are copied, so the plot keeps its own until the next Show.
  buckets_ = buckets;
  channel_ = channel;
  update();
}

void HistoryPlot::SetTitle(const QString& caption, const QString& unit) {
  caption_ = caption;
  unit_ = unit;
  setAccessibleName(caption + QStringLiteral(" over time"));
  update();
}

void HistoryPlot::SetTimeAxisShown(bool shown) {
  timeAxis_ = shown;
  update();
}

QRect HistoryPlot::PlotArea() const {
  // With an axis, the room under the plot holds a 4-pixel tick and a line of labels starting 6
  // pixels below the area.
  const int bottom = timeAxis_ ? fontMetrics().height() * 2 + 6 : kBottomRoom;
  // Both sides are at least 1, so Fraction and ColumnAt never divide by a zero width in a tiny
  // widget.
  return QRect(kLeft, kTitle, std::max(1, width() - kLeft - kRight),
               std::max(1, height() - kTitle - bottom));
}

int HistoryPlot::Columns() const {
  return PlotArea().width();
}

double HistoryPlot::Fraction(int x) const {
  const QRect area = PlotArea();
  // Positions left or right of the area clamp to 0 or 1, so wheel and Shift-drag positions outside
  // the plot still give fractions within the span.
  return std::clamp(static_cast<double>(x - area.left()) / area.width(), 0.0, 1.0);
}

int HistoryPlot::ColumnAt(int x) const {
  if (buckets_.empty()) return -1;
  const QRect area = PlotArea();
  if (x < area.left() || x > area.right()) return -1;
  const auto count = static_cast<int>(buckets_.size());
  // Scales the offset by buckets over width: with 50 buckets over 200 pixels, an x 130 pixels in
  // falls in column 130 * 50 / 200 = 32.
  return std::min(count - 1, static_cast<int>((x - area.left()) * count / area.width()));
}

// low and high are written only when a bucket has beacons; on false they keep what the caller
// passed.
bool HistoryPlot::ValueRange(double& low, double& high) const {
  bool any = false;
  for (const SummaryBucket& bucket : buckets_) {
    if (bucket.count == 0) continue;
    const ChannelSummary& value = bucket.channels[static_cast<std::size_t>(channel_)];
    // The first bucket with beacons seeds both bounds; later ones only widen them.
    low = any ? std::min(low, value.minimum) : value.minimum;
    high = any ? std::max(high, value.maximum) : value.maximum;
    any = true;
  }
  return any;
}

QString HistoryPlot::DescribeColumn(int column) const {
  if (column < 0 || column >= static_cast<int>(buckets_.size())) return {};
  const SummaryBucket& bucket = buckets_[static_cast<std::size_t>(column)];
  const QString unit = unit_.isEmpty() ? QString() : u' ' + unit_;
  if (bucket.count == 0) {
    // An empty bucket has no beacon times, so its start is estimated by splitting the span evenly:
    // from 0 to 1000 over 10 buckets puts column 3 at 300.
    const std::int64_t span = (until_ - from_) / static_cast<std::int64_t>(buckets_.size());
    return Utc(from_ + span * column) + QStringLiteral(" UTC: no beacon");
  }
  const ChannelSummary& value = bucket.channels[static_cast<std::size_t>(channel_)];
  // One beacon: its time and value alone, with no range or count.
  if (bucket.count == 1)
    return Utc(bucket.first) + QStringLiteral(" UTC: ") + Number(value.mean) + unit;
  // Several beacons: the first time in full, then the last time with its first 11 characters
  // dropped, the range, the mean and the count.
  return Utc(bucket.first) + QStringLiteral(" – ") + Utc(bucket.last).mid(11) +
         QStringLiteral(" UTC: ") + Number(value.minimum) + QStringLiteral(" – ") +
         Number(value.maximum) + unit + QStringLiteral(", mean ") + Number(value.mean) + unit +
         QStringLiteral(" (%1 beacons)").arg(bucket.count);
}

std::optional<std::int64_t> HistoryPlot::SingleBeaconAt(int column) const {
  if (column < 0 || column >= static_cast<int>(buckets_.size())) return {};
  const SummaryBucket& bucket = buckets_[static_cast<std::size_t>(column)];
  // Only a column with exactly one beacon identifies a beacon by its time.
  if (bucket.count != 1) return {};
  return bucket.first;
}

void HistoryPlot::AddToTip(std::int64_t time, const QString& more) {
  // Text that arrives after the pointer left or moved to another beacon is dropped. tip_ itself is
  // not changed, so each call shows the base tip plus only its own text.
  if (hovered_ != time || !underMouse()) return;
  QToolTip::showText(QCursor::pos(), tip_ + u'\n' + more, this);
}

std::vector<HistoryPlot::TimeMark> HistoryPlot::TimeMarks() const {
  std::vector<TimeMark> marks;
  // An empty or inverted span has no scale to place marks on, and the mapping below would divide
  // by zero.
  if (until_ <= from_) return marks;
  const QRect area = PlotArea();
  const QFontMetrics metrics = fontMetrics();
  // As many marks as the widest label leaves room for, so none overlaps another.
  const int labelWidth =
      metrics.horizontalAdvance(QStringLiteral("2026-10-16 08:00:00")) + kLabelGap;
  // One fewer than fit, but at least one: a 600-pixel area with 150-pixel labels asks TimeTicks
  // for 3.
  const int labels = std::max(1, area.width() / labelWidth - 1);
  for (const TimeTick& tick : TimeTicks(from_, until_, labels)) {
    TimeMark mark;
    mark.x = area.left() + static_cast<int>(static_cast<double>(tick.time - from_) * area.width() /
                                            static_cast<double>(until_ - from_));
    mark.label = QString::fromStdString(tick.label);
    mark.labelWidth = metrics.horizontalAdvance(mark.label);
    // Whole, even at the edges of the widget.
    mark.labelLeft =
        std::clamp(mark.x - mark.labelWidth / 2, 0, std::max(0, width() - mark.labelWidth));
    marks.push_back(std::move(mark));
  }
  return marks;
}

void HistoryPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The whole widget is filled first, as the opaque-paint attribute requires.
  painter.fillRect(rect(), palette().window());
  const QRect area = PlotArea();
  painter.fillRect(area, Qt::white);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(kLeft, 0, width() - kLeft, kTitle), Qt::AlignLeft | Qt::AlignVCenter,
                   unit_.isEmpty() ? caption_ : caption_ + QStringLiteral(" (") + unit_ + u')');

  // The time marks, with their labels under the plot that shows the axis.
  const QFontMetrics metrics = fontMetrics();
  // The gridline is drawn on every plot; only the plot showing the axis adds ticks and labels.
  for (const TimeMark& mark : TimeMarks()) {
    painter.setPen(kGridColor);
    painter.drawLine(mark.x, area.top(), mark.x, area.bottom());
    if (!timeAxis_) continue;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(mark.x, area.bottom(), mark.x, area.bottom() + 4);
    painter.drawText(QPoint(mark.labelLeft, area.bottom() + 6 + metrics.ascent()), mark.label);
  }

  double low = 0;
  double high = 0;
  // With no beacon in range, only the time grid, the message and the frame are drawn.
  if (!ValueRange(low, high)) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("No beacons in this range"));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    return;
  }
  // A flat series would give a zero span; widening by 1 each way gives NiceStep a span of 2.
  if (low == high) {
    low -= 1;
    high += 1;
  }
  const double step = NiceStep(high - low, kValueTicks - 1);
  // The scale widens outward to whole steps: values 3 to 10 with step 2 become 2 to 10, with marks
  // at 2, 4, 6, 8 and 10.
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  // Zones go first so values and marks paint over them.
  DrawLimitZones(painter, area, low, high);
  const auto y = [&](double value) {
    // Maps low to area.bottom() and high to area.top(), since a QRect's bottom is top + height -
    // 1.
    return area.bottom() - (value - low) * (area.height() - 1) / (high - low);
  };
  // The half-step slack keeps the last mark despite floating-point drift from the repeated
  // additions.
  for (double mark = low; mark <= high + step / 2; mark += step) {
    const int at = static_cast<int>(std::lround(y(mark)));
    painter.setPen(kGridColor);
    painter.drawLine(area.left(), at, area.right(), at);
    painter.setPen(palette().color(QPalette::WindowText));
    // Labels sit right-aligned in the left margin, centred on their line; a value within a
    // millionth of a step of zero prints as 0 rather than a tiny residue.
    painter.drawText(QRect(0, at - metrics.height() / 2, kLeft - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     Number(std::abs(mark) < step / 1e6 ? 0 : mark));
  }

  const auto count = static_cast<double>(buckets_.size());
  const auto x = [&](std::size_t k) {
    // The centre of bucket k's share of the width, so lines join column centres.
    return area.left() + (static_cast<double>(k) + 0.5) * area.width() / count;
  };
  // The bands in one call, the mean as one polyline per run of beacons
  // close enough to join: far cheaper to draw than a path of thousands.
  QList<QLineF> bands;
  QList<QPointF> run;
  QList<QPointF> points;  // columns of a single beacon
  std::vector<QList<QPointF>> runs;
  const SummaryBucket* previous = nullptr;
  for (std::size_t k = 0; k < buckets_.size(); ++k) {
    const SummaryBucket& bucket = buckets_[k];
    if (bucket.count == 0) continue;
    const ChannelSummary& value = bucket.channels[static_cast<std::size_t>(channel_)];
    // A band only where a column really spans different values; otherwise the mean alone shows it.
    if (bucket.count > 1 && value.minimum != value.maximum)
      bands.append(QLineF(x(k), y(value.minimum), x(k), y(value.maximum)));
    if (bucket.count == 1) points.append(QPointF(x(k), y(value.mean)));
    // A new run starts when the previous non-empty bucket ended more than kJoinGap before this one
    // began; empty buckets in between do not break a run on their own. std::exchange moves the run
    // out and leaves it empty.
    if (!(previous && bucket.first - previous->last <= kJoinGap) && !run.isEmpty())
      runs.push_back(std::exchange(run, {}));
    run.append(QPointF(x(k), y(value.mean)));
    previous = &bucket;
  }
  if (!run.isEmpty()) runs.push_back(std::move(run));
  painter.setPen(QPen(kBandColor, 0));  // a hairline: the raster engine's fast path
  painter.drawLines(bands);
  // Antialiasing is on only for mean lines and dots, and off again before the strips and frame so
  // those stay on whole pixels.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kMeanColor, 1.5));
  for (const QList<QPointF>& line : runs)
    if (line.size() > 1) painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  painter.setBrush(kMeanColor);
  for (const QPointF& point : points) painter.drawEllipse(point, 2, 2);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  DrawMarks(painter, area);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  // During a Shift-drag, the span between press and pointer is outlined over the full plot height.
  if (zoomingToRect_) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    painter.drawRect(QRect(QPoint(std::min(dragStart_, dragLast_), area.top()),
                           QPoint(std::max(dragStart_, dragLast_), area.bottom())));
  }
}

void HistoryPlot::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // One notch up (delta 120) gives 1.25^-1 = 0.8, a smaller span; one notch down gives 1.25.
  const double factor = std::pow(kWheelStep, -delta / 120.0);  // up: closer
  emit ZoomAround(Fraction(static_cast<int>(event->position().x())), factor);
  event->accept();
}

void HistoryPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  // The Shift state at press time decides the whole gesture: zoom to a span, or pan.
  zoomingToRect_ = event->modifiers().testFlag(Qt::ShiftModifier);
  dragStart_ = dragLast_ = static_cast<int>(event->position().x());
}

void HistoryPlot::mouseMoveEvent(QMouseEvent* event) {
  const int at = static_cast<int>(event->position().x());
  if (dragging_) {
    if (!zoomingToRect_ && at != dragLast_)
      emit PanBy(-static_cast<double>(at - dragLast_) / PlotArea().width());
    dragLast_ = at;
    // The zoom outline follows dragLast_, so it is repainted on each move.
    if (zoomingToRect_) update();
    return;
  }
  const int column = ColumnAt(at);
  tip_ = DescribeColumn(column);
  // Event texts under the pointer go above the column's description.
  if (const QString marked = EventAt(at); !marked.isEmpty()) tip_ = marked + u'\n' + tip_;
  if (tip_.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(event->globalPosition().toPoint(), tip_, this);
  const std::optional<std::int64_t> single = SingleBeaconAt(column);
  // Emitted only on reaching a different single beacon; hovered_ empties over other columns, so
  // coming back emits again.
  if (single && single != hovered_) emit BeaconHovered(*single);
  hovered_ = single;
}

void HistoryPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  const int at = static_cast<int>(event->position().x());
  // A press and release at the same x without Shift counts as a click on that column.
  if (!zoomingToRect_ && at == dragStart_)
    if (const std::optional<std::int64_t> single = SingleBeaconAt(ColumnAt(at)))
      emit BeaconClicked(*single);
  if (zoomingToRect_) {
    zoomingToRect_ = false;
    // Drags of 3 pixels or less count as a stray Shift-click and zoom nothing.
    if (std::abs(at - dragStart_) > 3)
      emit ZoomTo(Fraction(std::min(at, dragStart_)), Fraction(std::max(at, dragStart_)));
    update();
  }
}

void HistoryPlot::mouseDoubleClickEvent(QMouseEvent*) {
  emit ResetAsked();
}

}  // namespace orvinel
