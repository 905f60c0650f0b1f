#pragma once

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>
#include <array>
#include <functional>

#include "chart.h"

namespace orvinel {

// The chart on Qt Charts: it shows a chart description as one series, so a
// new drawing costs one repaint. Of the labels it is given it draws every
// k-th, k as small as lets each stand whole beside the next; the ticks stand
// where the description puts them.
class QtChart : public QChartView {
  Q_OBJECT

 public:
  QtChart(qreal logicalDpi, QWidget* parent);

  void Show(const ChartData& chart);

  // Draws row `row` (1 on) in the marking colour; 0 marks none.
  void MarkRow(int row);
  // The text a pointer on row `row` shows.
  void SetRowDescriber(std::function<QString(int row)> describe);

  // What is on display, for those who look without painting.
  QAbstractSeries* ShownSeries() const;
  QCategoryAxis* LabelAxis() const { return labelAxis_; }
  QValueAxis* TickAxis() const { return tickAxis_; }
  QValueAxis* ValueAxis() const { return valueAxis_; }
  QScatterSeries* Marker() const { return marker_; }
  // The limits drawn, and the points of the values beyond them.
  QList<QLineSeries*> LimitLines() const;
  QScatterSeries* BeyondPoints(LimitLevel level) const {
    return level == LimitLevel::Red ? beyondRed_ : beyondYellow_;
  }
  int MarkedRow() const { return markedRow_; }
  static const QColor& MarkColor();

 protected:
  // The resting pointer's tip: the record under it, over whatever is drawn there.
  bool event(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The row (from 0) under a point of the viewport; -1 outside the plot.
  int RowAt(const QPoint& viewportPoint) const;
  void PlaceCategories(int tickStep, int labelStep);
  void PlaceLabels();
  int LabelStride(int requested) const;
  void ScaleValueAxis();
  void ShowMark();
  void ShowLimits(const ChartData& chart);
  // Shows the tip of the row at a point of the viewport; false off the rows.
  bool ShowRowTip(const QPoint& viewportPoint, const QPoint& globalPoint);
  static void SetRangeOnce(QValueAxis* axis, double low, double high);

  qreal dpi_;
  QList<double> values_;
  QList<QString> labels_;
  ChartStyle style_ = ChartStyle::Bars;
  int markedRow_ = 0;
  std::function<QString(int)> describeRow_;

  QChart* chart_;
  QBarSeries* bars_;
  QBarSet* barSet_;
  QLineSeries* line_;
  QScatterSeries* marker_;
  std::array<QLineSeries*, kLimitNameCount> limitLines_{};
  QScatterSeries* beyondRed_;
  QScatterSeries* beyondYellow_;
  QValueAxis* valueAxis_;
  QValueAxis* tickAxis_;      // the ticks as asked, no labels
  QCategoryAxis* labelAxis_;  // the labels that fit, no line
  int labelStep_ = 1;         // rows between two labels asked for
  int labelStride_ = 0;       // labels asked for per label drawn
  int tickStep_ = -1;
};

}  // namespace orvinel
