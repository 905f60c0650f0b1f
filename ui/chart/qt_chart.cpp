#include "qt_chart.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

#include "colors.h"

namespace orvinel {
namespace {

constexpr int kAutomaticLabels = 10;
constexpr int kValueTicks = 5;  // about as many as the value axis shows by default
constexpr int kShortLabelDigits = 7;
constexpr qreal kLinePoints = 1.5;
// Room Qt Charts keeps around a label turned on its side, beyond the height
// of its font: below it, a label is elided.
constexpr qreal kLabelRoom = 9;
const QChar kZeroWidthSpace(0x200B);

struct NiceRange {
  double low;
  double high;
  int ticks;
};

// 1, 2, 5 or 10 times a power of ten near x: at or above it when rounding up.
double NiceNumber(double x, bool roundUp) {
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  const double q = x / power;
  if (roundUp) return (q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10) * power;
  return (q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10) * power;
}

// A range that takes in low to high with ticks at round values.
NiceRange NiceRangeFor(double low, double high, int ticks) {
  const double step = NiceNumber(NiceNumber(high - low, true) / std::max(ticks - 1, 1), false);
  const double first = std::floor(low / step);
  const double last = std::ceil(high / step);
  // Values near the ends of the double range have no nice neighbours.
  if (!std::isfinite(first * step) || !std::isfinite(last * step) || !(last - first < 1000))
    return {low, high, ticks};
  return {first * step, last * step, static_cast<int>(last - first) + 1};
}

// Plain decimals as the ticks need them, while that stays within 7 digits;
// else the exponent form with 7 significant digits.
QString ValueLabelFormat(const NiceRange& range) {
  const double step = (range.high - range.low) / std::max(range.ticks - 1, 1);
  const double largest = std::max(std::fabs(range.low), std::fabs(range.high));
  if (step > 0 && std::isfinite(step) && largest < 1e7) {
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const int whole = largest < 1 ? 1 : static_cast<int>(std::floor(std::log10(largest))) + 1;
    if (whole + decimals <= kShortLabelDigits) return QStringLiteral("%.%1f").arg(decimals);
  }
  return QStringLiteral("%.%1g").arg(kShortLabelDigits);
}

}  // namespace

const QColor& QtChart::MarkColor() {
  return kMarkOrange;
}

QtChart::QtChart(qreal logicalDpi, QWidget* parent)
    : QChartView(parent),
      dpi_(logicalDpi),
      chart_(new QChart),
      bars_(new QBarSeries),
      barSet_(new QBarSet(QString())),
      line_(new QLineSeries),
      marker_(new QScatterSeries),
      beyondRed_(new QScatterSeries),
      beyondYellow_(new QScatterSeries),
      valueAxis_(new QValueAxis),
      tickAxis_(new QValueAxis),
      labelAxis_(new QCategoryAxis) {
  setObjectName(QStringLiteral("MSChart1"));
  setToolTip(QStringLiteral("graphical value"));
  setRenderHint(QPainter::Antialiasing, false);
  // A drawing changes the whole plot; tracking the region of each of 1000
  // bars that come and go costs more than painting the plot once.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  chart_->legend()->hide();
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->setBackgroundRoundness(0);
  chart_->setLocalizeNumbers(true);
  setChart(chart_);

  barSet_->setColor(kSeriesBlue);
  barSet_->setBorderColor(kSeriesBlue);
  barSet_->setSelectedColor(kMarkOrange);
  bars_->append(barSet_);
  bars_->setBarWidth(0.8);
  line_->setColor(kSeriesBlue);
  marker_->setColor(kMarkOrange);
  marker_->setBorderColor(kMarkOrange);
  marker_->setMarkerSize(7);
  // Beyond a limit: a square in red, a triangle in gold; the shapes tell
  // apart what the colours might not.
  beyondRed_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  beyondRed_->setColor(LimitColor(LimitLevel::Red));
  beyondRed_->setBorderColor(LimitColor(LimitLevel::Red));
  beyondRed_->setMarkerSize(6);
  beyondYellow_->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  beyondYellow_->setColor(LimitColor(LimitLevel::Yellow));
  beyondYellow_->setBorderColor(LimitColor(LimitLevel::Yellow));
  beyondYellow_->setMarkerSize(6);
  QList<QAbstractSeries*> all = {bars_, line_, beyondYellow_, beyondRed_};
  for (QLineSeries*& limit : limitLines_) {
    limit = new QLineSeries;
    all.append(limit);
  }
  all.append(marker_);  // the row on display above everything
  for (QAbstractSeries* series : all) chart_->addSeries(series);
  chart_->addAxis(valueAxis_, Qt::AlignLeft);
  for (QAbstractSeries* series : all) series->attachAxis(valueAxis_);

  // The ticks come from one axis and the labels from a second one below it,
  // so that fewer labels than ticks can be drawn.
  tickAxis_->setLabelsVisible(false);
  // A tick at every n-th record from the first; a change of n or of the
  // count makes no new items, as categories would.
  tickAxis_->setTickType(QValueAxis::TicksDynamic);
  tickAxis_->setTickAnchor(0);
  tickAxis_->setMinorTickCount(0);
  chart_->addAxis(tickAxis_, Qt::AlignBottom);
  for (QAbstractSeries* series : all) series->attachAxis(tickAxis_);
  labelAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Upright time labels would be cut to fit the space between two of them.
  labelAxis_->setLabelsAngle(-90);
  labelAxis_->setLineVisible(false);
  labelAxis_->setGridLineVisible(false);
  chart_->addAxis(labelAxis_, Qt::AlignBottom);
  PlaceCategories(1, 1);
  line_->setVisible(false);
  marker_->setVisible(false);
  for (QAbstractSeries* series : all)
    if (series != bars_) series->setVisible(false);

  // The tip follows the pointer over the plot, whatever lies under it (a
  // bar, the line, a limit line, a mark).
  viewport()->setMouseTracking(true);
  // The room for the labels is known once the chart has been laid out.
  connect(chart_, &QChart::plotAreaChanged, this, &QtChart::PlaceLabels, Qt::QueuedConnection);
}

QAbstractSeries* QtChart::ShownSeries() const {
  return style_ == ChartStyle::Bars ? static_cast<QAbstractSeries*>(bars_) : line_;
}

void QtChart::Show(const ChartData& chart) {
  // The value axis is written under the regional settings in force now.
  const QLocale locale;
  if (chart_->locale() != locale) chart_->setLocale(locale);
  style_ = chart.style;
  values_ = QList<double>(chart.values.begin(), chart.values.end());
  labels_.clear();
  labels_.reserve(static_cast<qsizetype>(chart.labels.size()));
  for (const std::string& label : chart.labels)
    labels_.append(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));

  const auto rows = static_cast<int>(values_.size());
  // Bars have a hairline (a cosmetic pen of width 0); a line is 1.5 pt wide.
  const qreal linePixels = kLinePoints * dpi_ / 72.0;
  if (style_ == ChartStyle::Bars) {
    barSet_->remove(0, barSet_->count());
    barSet_->append(QList<qreal>(values_.begin(), values_.end()));
    barSet_->setPen(QPen(kSeriesBlue, 0));
  } else {
    QList<QPointF> points;
    points.reserve(rows);
    for (int i = 0; i < rows; ++i) points.append(QPointF(i, values_[i]));
    line_->replace(points);
    line_->setPen(QPen(kSeriesBlue, linePixels < 1 ? 0 : linePixels));
  }
  bars_->setVisible(style_ == ChartStyle::Bars);
  line_->setVisible(style_ == ChartStyle::Line);

  const int step =
      chart.step > 0 ? chart.step : std::max(1, (rows + kAutomaticLabels - 1) / kAutomaticLabels);
  PlaceCategories(step, step);
  ScaleValueAxis();
  ShowLimits(chart);
  ShowMark();
}

QList<QLineSeries*> QtChart::LimitLines() const {
  QList<QLineSeries*> shown;
  for (QLineSeries* line : limitLines_)
    if (line->isVisible()) shown.append(line);
  return shown;
}

void QtChart::ShowLimits(const ChartData& chart) {
  const auto rows = static_cast<double>(values_.size());
  for (std::size_t k = 0; k < limitLines_.size(); ++k) {
    QLineSeries* line = limitLines_[k];
    const bool shown = k < chart.limitLines.size() && rows > 0;
    if (shown) {
      const ChartData::LimitLine& limit = chart.limitLines[k];
      line->replace({QPointF(-0.5, limit.value), QPointF(rows - 0.5, limit.value)});
      line->setPen(QPen(LimitColor(limit.level), 1, Qt::DashLine));
    }
    line->setVisible(shown);
  }
  QList<QPointF> red;
  QList<QPointF> yellow;
  for (const auto& [row, level] : chart.beyond)
    if (row >= 0 && row < values_.size())
      (level == LimitLevel::Red ? red : yellow).append(QPointF(row, values_[row]));
  beyondRed_->replace(red);
  beyondYellow_->replace(yellow);
  beyondRed_->setVisible(!red.isEmpty());
  beyondYellow_->setVisible(!yellow.isEmpty());
}

void QtChart::PlaceCategories(int tickStep, int labelStep) {
  // The axes lay out all their labels again at every change they report, so
  // the categories change quietly and each axis is told at most once.
  const auto rows = static_cast<int>(labels_.size());
  if (tickStep != tickStep_) {
    tickAxis_->setTickInterval(tickStep);
    tickStep_ = tickStep;
  }
  labelStep_ = labelStep;
  labelStride_ = 0;  // the labels themselves may have changed
  SetRangeOnce(tickAxis_, -0.5, std::max(rows, 1) - 0.5);
  SetRangeOnce(labelAxis_, -0.5, std::max(rows, 1) - 0.5);
  PlaceLabels();
}

int QtChart::LabelStride(int requested) const {
  QRectF plot = chart_->plotArea();
  // Before the first layout the plot's width is that of the view, less the value axis.
  const qreal width = plot.width() > 0 ? plot.width() : std::max(1, this->width() - 80);
  const qreal needed = QFontMetricsF(labelAxis_->labelsFont()).height() + kLabelRoom;
  int stride = 1;
  // Qt gives each label an equal share of the axis, one more than there are.
  while ((requested + stride - 1) / stride > 1 &&
         width / ((requested + stride - 1) / stride + 1) < needed)
    ++stride;
  return stride;
}

void QtChart::PlaceLabels() {
  const auto rows = static_cast<int>(labels_.size());
  const int requested = (rows + labelStep_ - 1) / labelStep_;
  const int stride = LabelStride(requested);
  if (stride == labelStride_) return;
  labelStride_ = stride;
  const int step = labelStep_ * stride;
  // The axis wants unique, non-empty labels, but many records share a
  // reception time and some have none: zero-width spaces make each one
  // unique without changing what it shows.
  QStringList due;
  QHash<QString, int> seen;
  for (int row = 0; row < rows; row += step) {
    const QString& label = labels_[row];
    const int repeats = seen[label]++ + (label.isEmpty() ? 1 : 0);
    due.append(label + QString(repeats, kZeroWidthSpace));
  }
  // Every label item is made anew when the axis changes: only a change is made.
  const QStringList shown = labelAxis_->categoriesLabels();
  if (due == shown && (due.size() < 2 || labelAxis_->endValue(shown[1]) == step)) return;
  labelAxis_->blockSignals(true);
  for (const QString& label : shown) labelAxis_->remove(label);
  for (qsizetype k = 0; k < due.size(); ++k)
    labelAxis_->append(due[k], static_cast<double>(k * step));
  labelAxis_->blockSignals(false);
  emit labelAxis_->categoriesChanged();
}

void QtChart::ScaleValueAxis() {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const double v : values_) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (low > high) low = high = 0;
  if (style_ == ChartStyle::Bars) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  if (low == high) {
    low -= 1;
    high += 1;
  }
  // Every range the axis is given lays the chart out again, so the nice
  // range is worked out here and handed over once.
  const NiceRange nice = NiceRangeFor(low, high, kValueTicks);
  if (nice.ticks != valueAxis_->tickCount()) valueAxis_->setTickCount(nice.ticks);
  const QString format = ValueLabelFormat(nice);
  if (format != valueAxis_->labelFormat()) valueAxis_->setLabelFormat(format);
  SetRangeOnce(valueAxis_, nice.low, nice.high);
}

void QtChart::MarkRow(int row) {
  markedRow_ = row;
  ShowMark();
}

void QtChart::ShowMark() {
  const auto rows = static_cast<int>(values_.size());
  const bool onRow = markedRow_ >= 1 && markedRow_ <= rows;
  // The bar takes the second colour, and a point of it stands at the value,
  // which a bar of a thousand may be too thin to show.
  const QList<int> selected = barSet_->selectedBars();
  if (!(onRow && selected == QList<int>{markedRow_ - 1})) {
    barSet_->deselectAllBars();
    if (onRow) barSet_->selectBar(markedRow_ - 1);
  }
  if (onRow) marker_->replace({QPointF(markedRow_ - 1, values_[markedRow_ - 1])});
  marker_->setVisible(onRow);
}

void QtChart::SetRowDescriber(std::function<QString(int)> describe) {
  describeRow_ = std::move(describe);
}

bool QtChart::ShowRowTip(const QPoint& viewportPoint, const QPoint& globalPoint) {
  const int row = describeRow_ ? RowAt(viewportPoint) : -1;
  if (row < 0) return false;
  QToolTip::showText(globalPoint, describeRow_(row + 1), this);
  return true;
}

void QtChart::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  if (!ShowRowTip(at, event->globalPosition().toPoint()) && QToolTip::text() != toolTip())
    QToolTip::hideText();
}

void QtChart::leaveEvent(QEvent* event) {
  QChartView::leaveEvent(event);
  QToolTip::hideText();
}

int QtChart::RowAt(const QPoint& viewportPoint) const {
  const QPointF scene = mapToScene(viewportPoint);
  if (!chart_->plotArea().contains(scene)) return -1;
  const auto row = static_cast<int>(std::lround(chart_->mapToValue(scene, ShownSeries()).x()));
  return row >= 0 && row < values_.size() ? row : -1;
}

bool QtChart::event(QEvent* event) {
  // Over a row its record, not the view's own words.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (ShowRowTip(viewport()->mapFrom(this, help->pos()), help->globalPos())) return true;
  }
  return QChartView::event(event);
}

void QtChart::SetRangeOnce(QValueAxis* axis, double low, double high) {
  if (axis->min() != low || axis->max() != high) axis->setRange(low, high);
}

}  // namespace orvinel
