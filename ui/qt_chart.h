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
#include <functional>

#include "chart.h"

namespace orvinel {

// The chart component on Qt Charts: it keeps a grid of rows (value and label
// of column 1) and the settings the chart routine asks for, and turns them
// into one series when a drawing ends, so 4000 requests cost one repaint.
// Of the labels it is asked for it draws every k-th, k as small as lets each
// stand whole beside the next; the ticks stand where they were asked for.
class QtChart : public QChartView, public ChartComponent {
  Q_OBJECT

 public:
  QtChart(qreal logicalDpi, QWidget* parent);

  void BeginDrawing() override;
  void EndDrawing() override;
  bool SetCategoryScaleAuto(bool automatic) override;
  bool SetDivisionsPerTick(std::int16_t divisions) override;
  bool SetDivisionsPerLabel(std::int16_t divisions) override;
  bool SetChartType(ChartType type) override;
  bool SetPenWidth(float width) override;
  bool SetRowCount(std::int16_t rows) override;
  bool SetRow(std::int16_t row) override;
  bool SetColumn(std::int16_t column) override;
  bool SetData(const std::string& value) override;
  bool SetRowLabel(const std::string& label) override;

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
  int MarkedRow() const { return markedRow_; }
  static const QColor& MarkColor();

 private:
  void PlaceCategories(int tickStep, int labelStep);
  void PlaceLabels();
  int LabelStride(int requested) const;
  void ScaleValueAxis();
  void ShowMark();
  void ShowRowTip(bool shown, int index);
  static void SetRangeOnce(QValueAxis* axis, double low, double high);

  qreal dpi_;
  QLocale locale_;
  char decimalPoint_ = '.';
  // The grid; a row without a value is NaN.
  QList<double> values_;
  QList<QString> labels_;
  int row_ = 1;
  bool automaticScale_ = true;
  int divisionsPerTick_ = 1;
  int divisionsPerLabel_ = 1;
  ChartType type_ = ChartType::Bars;
  float penWidth_ = 1;
  int markedRow_ = 0;
  std::function<QString(int)> describeRow_;

  QChart* chart_;
  QBarSeries* bars_;
  QBarSet* barSet_;
  QLineSeries* line_;
  QScatterSeries* marker_;
  QValueAxis* valueAxis_;
  QValueAxis* tickAxis_;      // the ticks as asked, no labels
  QCategoryAxis* labelAxis_;  // the labels that fit, no line
  int labelStep_ = 1;         // rows between two labels asked for
  int labelStride_ = 0;       // labels asked for per label drawn
  int tickStep_ = -1;
};

}  // namespace orvinel
