#include "qt_chart.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "regional.h"

namespace orvinel {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
constexpr int kAutomaticLabels = 10;
constexpr int kValueTicks = 5;  // about as many as the value axis shows by default
const QColor kSeriesColor(0x1F, 0x5F, 0xBF);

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

}  // namespace

QtChart::QtChart(qreal logicalDpi, QWidget* parent)
    : QChartView(parent),
      dpi_(logicalDpi),
      chart_(new QChart),
      bars_(new QBarSeries),
      barSet_(new QBarSet(QString())),
      line_(new QLineSeries),
      valueAxis_(new QValueAxis),
      categoryAxis_(new QCategoryAxis) {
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
  setChart(chart_);

  barSet_->setColor(kSeriesColor);
  barSet_->setBorderColor(kSeriesColor);
  bars_->append(barSet_);
  bars_->setBarWidth(0.8);
  line_->setColor(kSeriesColor);
  chart_->addSeries(bars_);
  chart_->addSeries(line_);
  chart_->addAxis(valueAxis_, Qt::AlignLeft);
  bars_->attachAxis(valueAxis_);
  line_->attachAxis(valueAxis_);
  categoryAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Upright time labels would be cut to fit the space between two of them.
  categoryAxis_->setLabelsAngle(-90);
  chart_->addAxis(categoryAxis_, Qt::AlignBottom);
  bars_->attachAxis(categoryAxis_);
  line_->attachAxis(categoryAxis_);
  PlaceCategoryLabels(1);
  line_->setVisible(false);
}

bool QtChart::SetCategoryScaleAuto(bool automatic) {
  automaticScale_ = automatic;
  return true;
}

bool QtChart::SetDivisionsPerTick(std::int16_t divisions) {
  // Ticks stand with the labels on this axis; only the value is checked.
  return divisions >= 1;
}

bool QtChart::SetDivisionsPerLabel(std::int16_t divisions) {
  if (divisions < 1) return false;
  divisionsPerLabel_ = divisions;
  return true;
}

bool QtChart::SetChartType(ChartType type) {
  type_ = type;
  return true;
}

bool QtChart::SetPenWidth(float width) {
  if (!(width >= 0)) return false;
  penWidth_ = width;
  return true;
}

bool QtChart::SetRowCount(std::int16_t rows) {
  if (rows < 0) return false;
  values_.resize(rows, kNoValue);
  labels_.resize(rows);
  return true;
}

bool QtChart::SetRow(std::int16_t row) {
  if (row < 1 || row > static_cast<int>(values_.size())) return false;
  row_ = row;
  return true;
}

bool QtChart::SetColumn(std::int16_t column) {
  // One series: column 1.
  return column == 1;
}

bool QtChart::SetData(const std::string& value) {
  // The value comes in NumberText form: read with the locale's separator
  // taken for ".", it parses exactly and far quicker than a locale parse.
  std::string plain = value;
  std::replace(plain.begin(), plain.end(), decimalPoint_, '.');
  double number = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
  if (error != std::errc() || end != plain.data() + plain.size()) {
    bool ok = false;
    number = locale_.toDouble(
        QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())), &ok);
    if (!ok) return false;
  }
  values_[row_ - 1] = number;
  return true;
}

bool QtChart::SetRowLabel(const std::string& label) {
  labels_[row_ - 1] = QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
  return true;
}

void QtChart::BeginDrawing() {
  // Values are read back under the regional settings in force for the drawing.
  locale_ = QLocale();
  decimalPoint_ = DecimalSeparator(locale_);
}

QAbstractSeries* QtChart::ShownSeries() const {
  return type_ == ChartType::Bars ? static_cast<QAbstractSeries*>(bars_) : line_;
}

void QtChart::EndDrawing() {
  const int rows = static_cast<int>(values_.size());
  // Twips: 30 is a clear line, 1 a hairline (a cosmetic pen of width 0).
  const qreal penPixels = penWidth_ * dpi_ / 1440.0;
  if (type_ == ChartType::Bars) {
    QList<qreal> heights;
    heights.reserve(rows);
    for (const double v : values_) heights.append(std::isnan(v) ? 0.0 : v);
    barSet_->remove(0, barSet_->count());
    barSet_->append(heights);
    barSet_->setPen(QPen(kSeriesColor, penPixels < 1 ? 0 : penPixels));
  } else {
    QList<QPointF> points;
    points.reserve(rows);
    for (int i = 0; i < rows; ++i)
      if (!std::isnan(values_[i])) points.append(QPointF(i, values_[i]));
    line_->replace(points);
    line_->setPen(QPen(kSeriesColor, penPixels < 1 ? 0 : penPixels));
  }
  bars_->setVisible(type_ == ChartType::Bars);
  line_->setVisible(type_ == ChartType::Line);

  const int step = automaticScale_ ? std::max(1, (rows + kAutomaticLabels - 1) / kAutomaticLabels)
                                   : divisionsPerLabel_;
  PlaceCategoryLabels(step);
  ScaleValueAxis();
}

void QtChart::PlaceCategoryLabels(int labelStep) {
  // The axis lays out all its labels again at every change it reports, so
  // the labels change quietly and the axis is told at most once.
  const int rows = static_cast<int>(labels_.size());
  QStringList due;
  // The axis wants unique labels, but many records share a reception time:
  // zero-width spaces make each repeat unique without changing what it shows.
  QHash<QString, int> seen;
  for (int i = 0; i < rows; i += labelStep) {
    const int repeats = seen[labels_[i]]++;
    due.append(labels_[i] + QString(repeats, QChar(0x200B)));
  }
  if (due != categoryAxis_->categoriesLabels() || rows != categoryRows_) {
    categoryAxis_->blockSignals(true);
    for (const QString& label : categoryAxis_->categoriesLabels()) categoryAxis_->remove(label);
    for (int k = 0; k < due.size(); ++k) categoryAxis_->append(due[k], k * labelStep);
    categoryAxis_->blockSignals(false);
    emit categoryAxis_->categoriesChanged();
    categoryRows_ = rows;
  }
  SetRangeOnce(categoryAxis_, -0.5, std::max(rows, 1) - 0.5);
}

void QtChart::ScaleValueAxis() {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const double v : values_)
    if (!std::isnan(v)) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  if (low > high) low = high = 0;
  if (type_ == ChartType::Bars) {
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
  SetRangeOnce(valueAxis_, nice.low, nice.high);
}

void QtChart::SetRangeOnce(QValueAxis* axis, double low, double high) {
  if (axis->min() != low || axis->max() != high) axis->setRange(low, high);
}

}  // namespace orvinel
