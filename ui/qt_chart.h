#pragma once

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include "chart.h"

namespace orvinel {

// The chart component on Qt Charts: it keeps a grid of rows (value and label
// of column 1) and the settings the chart routine asks for, and turns them
// into one series when a drawing ends, so 4000 requests cost one repaint.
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

  // What is on display, for those who look without painting.
  QAbstractSeries* ShownSeries() const;
  QCategoryAxis* CategoryAxis() const { return categoryAxis_; }

 private:
  void PlaceCategoryLabels(int labelStep);
  void ScaleValueAxis();
  static void SetRangeOnce(QValueAxis* axis, double low, double high);

  qreal dpi_;
  QLocale locale_;
  char decimalPoint_ = '.';
  // The grid; a row without a value is NaN.
  QList<double> values_;
  QList<QString> labels_;
  int row_ = 1;
  bool automaticScale_ = true;
  int divisionsPerLabel_ = 1;
  ChartType type_ = ChartType::Bars;
  float penWidth_ = 1;

  QChart* chart_;
  QBarSeries* bars_;
  QBarSet* barSet_;
  QLineSeries* line_;
  QValueAxis* valueAxis_;
  QCategoryAxis* categoryAxis_;
  int categoryRows_ = -1;
};

}  // namespace orvinel
