/*
 * Checks what a user limits file does to the window. The value box of channel 3 is marked red or
 * yellow, with a tooltip, bold text, an accessible description and a coloured frame. The chart
 * draws limit lines and points beyond them. The tooltip follows the locale's decimal separator,
 * and a faulty limits file is reported in the status line. LimitsWindowTest writes the limits
 * before the window starts and then loads a capture of six beacons.
 */
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "colors.h"
#include "frames.h"
#include "user_limits.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

constexpr int kBatteryVolt = 3;

// Beacon i of CaptureOf carries 8.(100 + i) V: beacons 1 and 2 are below red
// low, 3 and 4 below yellow low, 5 on within.
constexpr char kLimits[] =
    "[Battery Volt]\n"
    "red_low = 8.103\n"
    "yellow_low = 8.105\n"
    "yellow_high = 8.2\n";

class LimitsWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    limits_ = std::make_unique<testing::UserLimits>(kLimits);
    WindowTest::SetUp();  // the window reads the limits as it starts
    // Six beacons, so rows 1 to 6 carry 8.101 to 8.106 V.
    ASSERT_TRUE(Load("pass.kss", testing::CaptureOf(6)).ok());
  }
  void TearDown() override { limits_.reset(); }

  // Text1(3) is the Battery Volt box, the channel the [Battery Volt] section limits. Browse sets
  // the record browser to a row, which shows that record.
  ValueBox* Volts() const { return Find<ValueBox>("Text1(3)"); }
  void Browse(int row) const { Find<QScrollBar>("HScroll1")->setValue(row); }

  std::unique_ptr<testing::UserLimits> limits_;
};

TEST_F(LimitsWindowTest, AValueBeyondItsLimitsIsMarkedAndTold) {
  struct Case {
    int row;
    std::optional<LimitLevel> level;
    const char* tip;
  };
  // Row 1 (8.101) is below red low. Row 3 (8.103) equals red low, so it is only below yellow low;
  // the bounds are strict. Row 5 (8.105) equals yellow low and gets no mark, and its tooltip is
  // the plain value. Row 2 comes after an unmarked row to show the mark is set again.
  const Case cases[] = {
      {1, LimitLevel::Red, "below red low 8.103 V"},
      {3, LimitLevel::Yellow, "below yellow low 8.105 V"},
      {5, std::nullopt, "8.105"},
      {2, LimitLevel::Red, "below red low 8.103 V"},
  };
  for (const Case& c : cases) {
    Browse(c.row);
    EXPECT_EQ(Volts()->LimitMark(), c.level) << c.row;
    EXPECT_EQ(Volts()->toolTip(), c.tip) << c.row;
    EXPECT_EQ(Volts()->font().bold(), c.level.has_value()) << c.row;
    EXPECT_EQ(Volts()->accessibleDescription(), c.level ? c.tip : "") << c.row;
  }
  // The frame is drawn in the limit's colour, apart from the box's own.
  const QImage picture = Volts()->grab().toImage();
  // The last case left row 2 shown, which is red; the leftmost and rightmost pixels at mid height
  // lie on the frame.
  EXPECT_EQ(picture.pixelColor(0, picture.height() / 2), LimitColor(LimitLevel::Red));
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() / 2),
            LimitColor(LimitLevel::Red));
}

TEST_F(LimitsWindowTest, TheSelectedChannelKeepsItsHighlightBesideTheMark) {
  Browse(1);
  // Selecting channel 3 colours the box as selected while row 1 keeps it marked red, so the fill
  // and the frame must each keep their own colour.
  QTest::mouseClick(Find<QRadioButton>("Option1(3)"), Qt::LeftButton);
  EXPECT_EQ(Volts()->palette().color(QPalette::Base), kSelectedYellow);
  EXPECT_EQ(Volts()->LimitMark(), LimitLevel::Red);
  const QImage picture = Volts()->grab().toImage();
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(),
            kSelectedYellow.rgb());  // inside the frame, where there is no text
  EXPECT_EQ(picture.pixelColor(0, picture.height() / 2), LimitColor(LimitLevel::Red));
}

TEST_F(LimitsWindowTest, TheChartDrawsTheLimitsAndThePointsBeyondThem) {
  QTest::mouseClick(Find<QRadioButton>("Option1(3)"), Qt::LeftButton);
  auto* chart = Find<QtChart>("MSChart1");
  const QList<QLineSeries*> lines = chart->LimitLines();
  // The file gives red low, yellow low and yellow high, so three lines are drawn and none for red
  // high.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0]->at(0).y(), 8.103);
  EXPECT_EQ(lines[0]->pen().color(), LimitColor(LimitLevel::Red));
  // With six points at x 0 to 5, the yellow-high line ends half a step beyond the last one, at
  // 5.5.
  EXPECT_EQ(lines[2]->at(1), QPointF(5.5, 8.2));
  EXPECT_EQ(lines[2]->pen().color(), LimitColor(LimitLevel::Yellow));
  // Points are placed from x 0, so beacon 1 (8.101) sits at x 0. Two points fall below red and two
  // below yellow, which is the 4 the statistics report.
  EXPECT_EQ(chart->BeyondPoints(LimitLevel::Red)->points(),
            (QList<QPointF>{{0, 8.101}, {1, 8.102}}));
  EXPECT_EQ(chart->BeyondPoints(LimitLevel::Yellow)->points(),
            (QList<QPointF>{{2, 8.103}, {3, 8.104}}));
  EXPECT_TRUE(Find<QLabel>("ChartStatistics")->text().endsWith("   4 beyond limits"))
      << Find<QLabel>("ChartStatistics")->text();

  // A channel without limits draws none and counts none.
  QTest::mouseClick(Find<QRadioButton>("Option1(6)"), Qt::LeftButton);
  // Channel 6 has no section in the limits file.
  EXPECT_TRUE(chart->LimitLines().isEmpty());
  EXPECT_FALSE(chart->BeyondPoints(LimitLevel::Red)->isVisible());
  EXPECT_FALSE(Find<QLabel>("ChartStatistics")->text().contains("beyond"));
}

TEST_F(LimitsWindowTest, TheLimitIsWrittenWithTheUsersDecimalSeparator) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Moving away and back shows row 1 again after the locale change, so its tooltip is written with
  // a comma.
  Browse(2);
  Browse(1);
  EXPECT_EQ(Volts()->toolTip(), "below red low 8,103 V");
}

TEST(LimitsFile, AWrongLineIsToldInTheStatusLineAtStart) {
  const testing::UserLimits limits("[Battery Volt]\nred_low = 7,2\nred_lo = 1\nred_high = 8\n");
  Store store;
  const std::unique_ptr<MainWindow> window = AssembleMainWindow(store);
  EXPECT_EQ(window->StatusLine()->text(),
            qEnvironmentVariable("XDG_CONFIG_HOME") +
                "/orvinel/limits.ini: line 2: '7,2' is not a number (written with '.') (and 1 more "
                "wrong lines)");
}

}  // namespace
}  // namespace orvinel
