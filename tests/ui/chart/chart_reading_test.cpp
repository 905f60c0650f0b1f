// Reading values off the chart: the value axis, the hover text, the marked
// record and the statistics line.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "frames.h"
#include "user_limits.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::CaptureOf;

class ChartReading : public testing::WindowTest {
 protected:
  // The value axis labels the chart draws, top to bottom.
  QStringList ValueLabels() const {
    QtChart* chart = window->Chart();
    QApplication::processEvents();
    const QRectF plot = chart->chart()->plotArea();
    QList<QPair<qreal, QString>> found;
    for (QGraphicsItem* item : chart->scene()->items()) {
      const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
      if (text && text->isVisible() && text->sceneBoundingRect().right() <= plot.left() &&
          !text->toPlainText().isEmpty())
        found.append({text->sceneBoundingRect().top(), text->toPlainText()});
    }
    std::sort(found.begin(), found.end());
    QStringList labels;
    for (const auto& [top, label] : found) labels << label;
    return labels;
  }
  QString Statistics() const { return window->StatisticsLine()->text(); }
};

TEST_F(ChartReading, ValueAxisFollowsTheLocaleAndStaysShort) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Load("pass.kss", CaptureOf(40));
  window->Panel()->ChannelButton(3)->click();  // Battery Volt, 8.101 to 8.140
  Find<QCheckBox>("Check1")->click();          // a line: the axis spans the values alone
  const QStringList labels = ValueLabels();
  ASSERT_GE(labels.size(), 3);
  for (const QString& label : labels) {
    EXPECT_TRUE(label.contains(u','))
        << label.toStdString() << " in " << labels.join(" | ").toStdString();
    EXPECT_FALSE(label.contains(u'.')) << label.toStdString();
  }
  EXPECT_EQ(labels, (QStringList{"8,14", "8,13", "8,12", "8,11", "8,10"}));

  store->Slot(2).Value(3) = 1e300;
  window->Panel()->ChannelButton(3)->click();
  for (const QString& label : ValueLabels()) {
    QString digits = label;
    digits.remove(QRegularExpression("[eE][+-]\\d+$")).remove(u',').remove(u'-');
    EXPECT_LE(digits.size(), 7) << label.toStdString();
  }
  EXPECT_EQ(ValueLabels().first(), "1E+300");
}

TEST_F(ChartReading, HoveringABarShowsItsRecord) {
  Load("pass.kss", CaptureOf(10));
  QtChart* chart = window->Chart();
  const QRectF plot = chart->chart()->plotArea();
  // The middle of the third bar, a little above the axis (the bars hang below 0).
  const QPointF onBar(plot.left() + plot.width() * 2.5 / 10, plot.top() + plot.height() * 0.2);
  const QPoint point = chart->mapFromScene(onBar);
  QTest::mouseMove(chart->viewport(), point - QPoint(0, 40));
  QTest::mouseMove(chart->viewport(), point);
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), "#3, 2018-11-05 08:01:30: -200.3 mA");
}

TEST_F(ChartReading, HoveringShowsTheRecordWhereLimitLinesAreDrawnToo) {
  // Lines across the whole plot, above the bars and the line.
  const testing::UserLimits limits(
      "[Battery Volt]\nred_low = 7.0\nyellow_low = 7.4\nyellow_high = 8.3\nred_high = 8.45\n");
  Load("pass.kss", CaptureOf(10));
  window->Panel()->ChannelButton(3)->click();
  QtChart* chart = window->Chart();
  for (const bool bars : {true, false}) {
    SCOPED_TRACE(bars ? "bars" : "line");
    if (!bars) Find<QCheckBox>("Check1")->click();
    QApplication::processEvents();
    const QRectF plot = chart->chart()->plotArea();
    const QPointF onRow = chart->chart()->mapToPosition(QPointF(2, 8.103), chart->ShownSeries());
    for (const qreal y : {onRow.y(), plot.top() + 2, plot.bottom() - 2}) {
      SCOPED_TRACE(y);
      QToolTip::hideText();
      const QPoint point = chart->mapFromScene(QPointF(onRow.x(), bars ? y : onRow.y()));
      QTest::mouseMove(chart->viewport(), point - QPoint(0, 40));
      QTest::mouseMove(chart->viewport(), point);
      EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
      EXPECT_EQ(QToolTip::text(), "#3, 2018-11-05 08:01:30: 8.103 V");
      // The pointer rests: the view's own tip would come now.
      QHelpEvent rest(QEvent::ToolTip, chart->viewport()->mapTo(chart, point),
                      chart->viewport()->mapToGlobal(point));
      QApplication::sendEvent(chart, &rest);
      EXPECT_EQ(QToolTip::text(), "#3, 2018-11-05 08:01:30: 8.103 V");
    }
  }
}

TEST_F(ChartReading, TheRecordOnDisplayIsMarkedAndFollowsTheBrowser) {
  Load("pass.kss", CaptureOf(20));
  QtChart* chart = window->Chart();
  auto* bars = qobject_cast<QBarSeries*>(chart->ShownSeries());
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets()[0]->selectedBars(), QList<int>{0});
  EXPECT_EQ(bars->barSets()[0]->selectedColor(), QtChart::MarkColor());
  auto* browser = Find<QScrollBar>("HScroll1");
  QTest::mouseClick(browser, Qt::LeftButton, {},
                    QPoint(browser->width() - 4, browser->height() / 2));
  EXPECT_EQ(browser->value(), 2);
  EXPECT_EQ(bars->barSets()[0]->selectedBars(), QList<int>{1});
  browser->setValue(7);
  EXPECT_EQ(bars->barSets()[0]->selectedBars(), QList<int>{6});

  Find<QCheckBox>("Check1")->click();  // a line: a point of the second colour
  ASSERT_TRUE(chart->Marker()->isVisible());
  ASSERT_EQ(chart->Marker()->count(), 1);
  EXPECT_EQ(chart->Marker()->at(0), QPointF(6, -200.7));
  EXPECT_EQ(chart->Marker()->color(), QtChart::MarkColor());
  browser->setValue(12);
  EXPECT_EQ(chart->Marker()->at(0), QPointF(11, -201.2));
}

TEST_F(ChartReading, TheStatisticsLineSumsUpThePlottedChannel) {
  Load("pass.kss", CaptureOf(4));
  EXPECT_EQ(Statistics(), "min -200.4 mA   max -200.1 mA   mean -200.25 mA");
  window->Panel()->ChannelButton(2)->click();  // Uptime 1001 to 1004 s
  EXPECT_EQ(Statistics(), "min 1001 sec   max 1004 sec   mean 1002.5 sec");
  window->Panel()->ChannelButton(8)->click();  // no unit
  EXPECT_EQ(Statistics(), "min 0   max 3   mean 1.5");
  window->Panel()->ChannelButton(0)->click();
  EXPECT_EQ(Statistics(), "");

  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  window->Panel()->ChannelButton(3)->click();
  EXPECT_EQ(Statistics(), "min 8,101 V   max 8,104 V   mean 8,1025 V");
  store->ResetCount();
  Load("empty.kss", "");
  EXPECT_EQ(Statistics(), "");
}

}  // namespace
}  // namespace orvinel
