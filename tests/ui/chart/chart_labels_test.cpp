// What the chart really draws along its record axis: the label items in its
// scene, their texts and boxes. Run at 96 dpi and, by ctest, at 144 dpi.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <algorithm>
#include <cmath>

#include "frames.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

struct DrawnLabel {
  QString text;
  QRectF box;  // in the chart view's pixels
};

class ChartLabels : public testing::WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  // The label items below the plot, left to right; empty ones are none.
  std::vector<DrawnLabel> Drawn() const {
    QtChart* chart = window->Chart();
    QApplication::processEvents();  // the labels are fitted once the chart is laid out
    const QRectF plot = chart->chart()->plotArea();
    std::vector<DrawnLabel> labels;
    for (QGraphicsItem* item : chart->scene()->items()) {
      const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
      if (!text || !text->isVisible() || text->sceneBoundingRect().top() < plot.bottom()) continue;
      const QString shown = text->toPlainText().remove(QChar(0x200B));
      if (shown.isEmpty()) continue;
      labels.push_back({shown, chart->mapFromScene(text->sceneBoundingRect()).boundingRect()});
    }
    std::sort(labels.begin(), labels.end(),
              [](const DrawnLabel& a, const DrawnLabel& b) { return a.box.left() < b.box.left(); });
    return labels;
  }

  // The record whose place on the axis is nearest a label's middle.
  int RowUnder(const DrawnLabel& label, int rows) const {
    QtChart* chart = window->Chart();
    const QRectF plot = chart->chart()->plotArea();
    const qreal middle = chart->mapToScene(label.box.center().toPoint()).x();
    return static_cast<int>(std::lround((middle - plot.left()) / plot.width() * rows - 0.5)) + 1;
  }
};

TEST_P(ChartLabels, AreWholeInOrderAndApartWithTheTicksAsAsked) {
  const int rows = GetParam();
  Load("pass.kss", testing::CaptureOf(rows));
  const std::vector<DrawnLabel> labels = Drawn();
  ASSERT_GE(labels.size(), 5u);
  const QRect view = window->Chart()->rect();
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const DrawnLabel& label = labels[k];
    // Whole: the time of day of the record at its place (give or take three
    // pixels), never elided.
    const int row = RowUnder(label, rows);
    const qreal rowWidth = window->Chart()->chart()->plotArea().width() / rows;
    const int slack = 1 + static_cast<int>(std::ceil(3 / rowWidth));
    bool found = false;
    for (int near = std::max(1, row - slack); near <= std::min(rows, row + slack); ++near)
      found = found || label.text.toStdString() == store->Slot(near).RxTime.substr(11, 8);
    EXPECT_TRUE(found) << label.text.toStdString() << " at record " << row;
    EXPECT_TRUE(view.contains(label.box.toAlignedRect())) << label.text.toStdString();
    // Apart: no two labels touch.
    if (k > 0) {
      EXPECT_GT(label.box.left(), labels[k - 1].box.right()) << k;
    }
  }
  // The ticks stand at every n-th record as the chart routine asked.
  const int n = rows <= 100 ? (rows + 9) / 10 : static_cast<int>(std::lround(rows / 50.0));
  // Where labels had to be left out, as few as fit: a denser choice would
  // leave less than a label's width between two.
  if (labels.size() < static_cast<std::size_t>((rows + n - 1) / n)) {
    const qreal thickness = labels[0].box.width();
    EXPECT_LT(labels[1].box.left() - labels[0].box.left(), 3 * thickness + 2);
  }
  QValueAxis* ticks = window->Chart()->TickAxis();
  EXPECT_EQ(ticks->tickType(), QValueAxis::TicksDynamic);
  EXPECT_EQ(ticks->tickAnchor(), 0);  // record 1
  EXPECT_EQ(ticks->tickInterval(), n);
}

INSTANTIATE_TEST_SUITE_P(Records, ChartLabels, ::testing::Values(100, 101, 175, 1000));

TEST_F(ChartLabels, AnEmptyOrShortReceptionTimeGivesAnEmptyLabelAtItsPlace) {
  std::string capture;
  for (int i = 1; i <= 12; ++i) {
    const std::string time = i == 1   ? ""
                             : i == 2 ? "2018-11-05 08:3"
                                      : "2018-11-05 08:00:" + std::to_string(10 + i);
    capture += testing::Kiss(testing::TimestampFrame(time)) +
               testing::Kiss(testing::SatelliteFrameOfLength(testing::BeaconText(i), 95));
  }
  Load("short.kss", capture);
  // Automatic scaling puts a label at every 2nd record: records 1, 3, 5, ...
  const std::vector<DrawnLabel> labels = Drawn();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(RowUnder(labels[0], 12), 3);
  EXPECT_EQ(labels[0].text, "08:00:13");
  for (const DrawnLabel& label : labels) EXPECT_NE(RowUnder(label, 12), 1);
}

}  // namespace
}  // namespace orvinel
