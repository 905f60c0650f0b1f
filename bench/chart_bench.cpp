// A full drawing of 1000 records through the chart component against Qt
// Charts' floor: the same 1000 points handed over in one call, painted once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include "chart.h"
#include "qt_chart.h"

namespace orvinel::bench {
namespace {

constexpr int kRecords = 1000;
const QSize kViewSize(665, 289);  // the chart's place in the window at 96 dpi

QList<qreal> Values(int salt) {
  QList<qreal> values;
  // (i * 37 + salt) % 250 lies in 0 to 249, so values run from -100 to 149, inside the y axis;
  // with i = 3 and salt 0, the value is 11.
  for (int i = 0; i < kRecords; ++i) values.append(-100 + (i * 37 + salt) % 250);
  return values;
}

// Value axes that span the data, so that every point is painted.
void AddAxes(QChartView& view, QAbstractSeries* series) {
  view.chart()->legend()->hide();
  view.chart()->addSeries(series);
  auto* x = new QValueAxis;
  // -0.5 to 999.5 leaves half a slot on each side of the points at 0 to 999, so the first and last
  // bars are whole.
  x->setRange(-0.5, kRecords - 0.5);
  auto* y = new QValueAxis;
  y->setRange(-100, 150);
  view.chart()->addAxis(x, Qt::AlignBottom);
  view.chart()->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
}

Store& FullStore() {
  // A static is built once, at the first call; both chart benchmarks share it, and each one
  // changes slot 1.
  static Store store = [] {
    Store s;
    s.TlmCount = kRecords;
    const QList<qreal> values = Values(0);
    for (int i = 1; i <= kRecords; ++i) {
      // Slots count from 1, so slot i holds values[i - 1].
      s.Slot(i).Value(5) = values[i - 1] + 0.25;
      // Minutes and seconds always have two digits, from 10 to 59; i = 61 gives 08:11:21.
      s.Slot(i).RxTime =
          "2026-10-14 08:" + std::to_string(10 + i / 60 % 50) + ":" + std::to_string(10 + i % 50);
    }
    return s;
  }();
  return store;
}

void BM_QtChartsFloorBars(benchmark::State& state) {
  QChartView view;
  view.resize(kViewSize);
  auto* series = new QBarSeries;
  auto* set = new QBarSet(QString());
  set->setPen(Qt::NoPen);
  series->append(set);
  AddAxes(view, series);
  int salt = 0;
  for (auto _ : state) {
    // The set is emptied, then refilled with 1000 new values in one call; the salt changes the
    // values each round, so the chart must redraw.
    set->remove(0, set->count());
    set->append(Values(++salt));
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_QtChartsFloorBars)->Unit(benchmark::kMillisecond);

void BM_DrawChartBars(benchmark::State& state) {
  // 96 dpi, the density at which kViewSize was taken.
  QtChart chart(96, nullptr);
  chart.resize(kViewSize);
  Store& store = FullStore();
  for (auto _ : state) {
    store.Slot(1).Value(5) += 1;  // a new value each time, as a new load would bring
    // true draws bars, the counterpart of BM_QtChartsFloorBars; BM_DrawChartLine passes false for
    // the line.
    chart.Show(ChartOf(store, 5, true));
    QApplication::processEvents();
    benchmark::DoNotOptimize(chart.grab());
  }
}
BENCHMARK(BM_DrawChartBars)->Unit(benchmark::kMillisecond);

void BM_QtChartsFloorLine(benchmark::State& state) {
  QChartView view;
  view.resize(kViewSize);
  auto* series = new QLineSeries;
  AddAxes(view, series);
  int salt = 0;
  for (auto _ : state) {
    const QList<qreal> values = Values(++salt);
    QList<QPointF> points;
    // The points are built first, so the series takes them all in one replace, the floor being
    // measured.
    for (int i = 0; i < kRecords; ++i) points.append(QPointF(i, values[i]));
    series->replace(points);
    QApplication::processEvents();
    // Grabbing forces the paint, so the drawing is timed and not just scheduled.
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_QtChartsFloorLine)->Unit(benchmark::kMillisecond);

void BM_DrawChartLine(benchmark::State& state) {
  QtChart chart(96, nullptr);
  chart.resize(kViewSize);
  Store& store = FullStore();
  for (auto _ : state) {
    store.Slot(1).Value(5) += 1;
    chart.Show(ChartOf(store, 5, false));
    QApplication::processEvents();
    benchmark::DoNotOptimize(chart.grab());
  }
}
BENCHMARK(BM_DrawChartLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvinel::bench
