// The window keeps its look at its default size and grows where there is
// something to gain: the chart and the frame log. Run at 96 dpi and, by
// ctest, at 144 dpi.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

// A control's object name and the rectangle it is expected at, in client-area pixels at 96 dpi;
// the tests scale it for the screen.
struct Place {
  const char* name;
  int x, y, width, height;
};

// Prints only the name, so a failed EXPECT_NEAR names the control whose place is off.
std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << place.name;
}

// The controls as the window placed them at 96 dpi before it had layouts, in
// the client area's pixels.
const Place kDefaultPlaces[] = {
    {"Text5", 8, 8, 752, 121},
    {"Option1(0)", 8, 144, 129, 17},
    {"Text1(0)", 144, 144, 75, 19},
    {"Label2(0)", 221, 144, 25, 17},
    {"Option1(1)", 261, 144, 129, 17},
    {"Text1(1)", 397, 144, 75, 19},
    {"Label2(1)", 474, 144, 25, 17},
    {"Option1(2)", 514, 144, 129, 17},
    {"Text1(2)", 650, 144, 75, 19},
    {"Label2(2)", 727, 144, 25, 17},
    {"Option1(3)", 514, 160, 129, 17},
    {"Text1(3)", 650, 160, 75, 19},
    {"Label2(3)", 727, 160, 25, 17},
    {"Option1(4)", 261, 160, 129, 17},
    {"Text1(4)", 397, 160, 75, 19},
    {"Label2(4)", 474, 160, 25, 17},
    {"Option1(5)", 8, 160, 129, 17},
    {"Text1(5)", 144, 160, 75, 19},
    {"Label2(5)", 221, 160, 25, 17},
    {"Option1(6)", 514, 176, 129, 17},
    {"Text1(6)", 650, 176, 75, 19},
    {"Label2(6)", 727, 176, 25, 17},
    {"Option1(7)", 261, 176, 129, 17},
    {"Text1(7)", 397, 176, 75, 19},
    {"Label2(7)", 474, 176, 25, 17},
    {"Option1(8)", 8, 176, 129, 17},
    {"Text1(8)", 144, 176, 75, 19},
    {"Label2(8)", 221, 176, 25, 17},
    {"Label6", 256, 200, 55, 17},
    {"Label5", 318, 200, 123, 17},
    {"Label4", 551, 200, 49, 17},
    {"Label3", 615, 200, 129, 17},
    {"Frame1", 8, 216, 752, 313},
    {"MSChart1", 16, 232, 728, 272},
    {"ChartStatistics", 16, 504, 703, 17},
    {"ChartHint", 107, 232, 546, 272},
    {"Check1", 727, 504, 25, 17},
    {"Command1", 8, 536, 33, 21},
    {"Text4", 48, 536, 527, 19},
    {"Text2", 583, 536, 81, 19},
    {"HScroll1", 679, 536, 81, 25},
};
// The window's own size at 96 dpi; the default-size test scales it and allows a few pixels either
// way.
constexpr QSize kDefaultWindowSize(766, 586);
constexpr int kFewPixels = 6;

// The primary screen's logical dpi over 96: 1.0 at 96 dpi, 1.5 at 144 dpi.
qreal Scale() {
  return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
}

// Rounds to the nearest pixel, halves away from zero: at 144 dpi, 75 becomes 112.5 and then 113.
int Scaled(int pixels) {
  return static_cast<int>(std::lround(pixels * Scale()));
}

class WindowGeometry : public testing::WindowTest {
 protected:
  // Mapped into the client area, so a control inside the frame (the chart, its statistics, the
  // check box) is compared in the same pixels as the table, not its parent's.
  QRect PlaceOf(const char* name) const {
    const QWidget* control = Find<QWidget>(name);
    return {control->mapTo(window->ClientArea(), QPoint(0, 0)), control->size()};
  }

  // The controls a user sees side by side (the hint lies over the chart on purpose).
  std::vector<const char*> SideBySide() const {
    // Kept in table order, so a failing pair is named in the order the table lists it.
    std::vector<const char*> names;
    for (const Place& place : kDefaultPlaces)
      if (std::string_view(place.name) != "ChartHint" && std::string_view(place.name) != "MSChart1")
        names.push_back(place.name);
    return names;
  }

  // Each pair is checked once, since b starts past a. A pair where one lies wholly inside the
  // other passes, as Frame1 does with ChartStatistics and Check1; any partial overlap fails.
  void ExpectNothingOverlapsAndAllIsInside() const {
    const std::vector<const char*> names = SideBySide();
    const QRect client = window->ClientArea()->rect();
    for (std::size_t a = 0; a < names.size(); ++a) {
      // Every listed control must lie wholly inside the client area.
      EXPECT_TRUE(client.contains(PlaceOf(names[a]))) << names[a];
      for (std::size_t b = a + 1; b < names.size(); ++b) {
        const QRect first = PlaceOf(names[a]);
        const QRect second = PlaceOf(names[b]);
        const bool nested = first.contains(second) || second.contains(first);  // in the frame
        EXPECT_TRUE(nested || !first.intersects(second)) << names[a] << " and " << names[b];
      }
    }
  }
};

TEST_F(WindowGeometry, AtItsDefaultSizeEveryControlStandsWhereItStood) {
  const int few = Scaled(kFewPixels);
  // The tolerance scales with the screen: 6 pixels at 96 dpi, 9 at 144 dpi.
  EXPECT_NEAR(window->width(), Scaled(kDefaultWindowSize.width()), few);
  EXPECT_NEAR(window->height(), Scaled(kDefaultWindowSize.height()), few);
  for (const Place& expected : kDefaultPlaces) {
    const QRect place = PlaceOf(expected.name);
    EXPECT_NEAR(place.x(), Scaled(expected.x), few) << expected;
    EXPECT_NEAR(place.y(), Scaled(expected.y), few) << expected;
    EXPECT_NEAR(place.width(), Scaled(expected.width), few) << expected;
    EXPECT_NEAR(place.height(), Scaled(expected.height), few) << expected;
  }
  ExpectNothingOverlapsAndAllIsInside();
  // Smaller than this it cannot be made; larger it can, up to the screen.
  EXPECT_EQ(window->minimumSize(), window->size());
  // The window can be maximized as well as resized.
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowGeometry, GrownTheChartAndTheFrameLogTakeTheRoom) {
  // Places before the resize, to compare with the places after it.
  const QRect log = PlaceOf("Text5");
  const QRect chart = PlaceOf("MSChart1");
  const QRect panel = PlaceOf("Option1(8)").united(PlaceOf("Label3"));
  const QRect status = PlaceOf("Text4");
  const QRect client = window->ClientArea()->rect();
  const QRect browser = PlaceOf("HScroll1");
  const QSize grown(Scaled(1600), Scaled(1000));
  window->resize(grown);
  // Lets the resize and the layout's placement be handled before any place is read.
  QApplication::processEvents();
  ASSERT_EQ(window->size(), grown);

  const QRect grownLog = PlaceOf("Text5");
  const QRect grownChart = PlaceOf("MSChart1");
  // The window gains 834 of 96-dpi pixels in width (1600 - 766), so the log and the chart must
  // each take most of it. The height gain is 414 (1000 - 586), of which the chart must take over
  // 200 and the log over 50.
  EXPECT_GT(grownLog.width(), log.width() + Scaled(700));
  EXPECT_GT(grownLog.height(), log.height() + Scaled(50));
  EXPECT_GT(grownChart.width(), chart.width() + Scaled(700));
  EXPECT_GT(grownChart.height(), chart.height() + Scaled(200));
  // The panel and the bottom row keep their height; the bottom row stays at the bottom.
  EXPECT_EQ(PlaceOf("Option1(8)").united(PlaceOf("Label3")).height(), panel.height());
  EXPECT_EQ(PlaceOf("Text4").height(), status.height());
  const QRect grownClient = window->ClientArea()->rect();
  // The gap between the scroll bar and the client area's bottom edge is the same before and after.
  EXPECT_EQ(grownClient.bottom() - PlaceOf("HScroll1").bottom(),
            client.bottom() - browser.bottom());
  // The status line widens; the counter and browser stay at the right edge.
  EXPECT_GT(PlaceOf("Text4").width(), status.width() + Scaled(700));
  EXPECT_EQ(grownClient.right() - PlaceOf("HScroll1").right(), client.right() - browser.right());
  // The channels spread over the width, each column keeping its cells together.
  EXPECT_GT(PlaceOf("Option1(2)").x(), Scaled(1000));
  // The gap from a column's option to its box is the same in the third column as in the first.
  EXPECT_EQ(PlaceOf("Text1(2)").x() - PlaceOf("Option1(2)").x(),
            PlaceOf("Text1(0)").x() - PlaceOf("Option1(0)").x());
  ExpectNothingOverlapsAndAllIsInside();
}

TEST_F(WindowGeometry, SizeAndPlaceAreRememberedFromOneRunToTheNext) {
  // Unscaled pixels: the place chosen here only has to come back unchanged.
  window->resize(1200, 800);
  window->move(40, 30);
  QApplication::processEvents();
  const QRect chosen = window->geometry();
  window->close();
  // Assigning the new window destroys the old one; the new one must come up with the geometry the
  // old one had when closed.
  window = AssembleMainWindow(*store);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->geometry(), chosen);
}

TEST_F(WindowGeometry, AtTheFirstStartTheWindowIsCentredAtItsDefaultSize) {
  window->close();
  // Clears the settings the program keeps under this organisation and application name, so the new
  // window starts as on a first run.
  QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
  window = AssembleMainWindow(*store);
  window->show();
  QApplication::processEvents();
  // The first-run size is the minimum size, which the default-size test shows is the default size.
  EXPECT_EQ(window->size(), window->minimumSize());
  const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
  // The frame geometry, title bar included, must be centred on the screen's available area within
  // a few pixels, counted as the sum of the x and y distances.
  EXPECT_LE((window->frameGeometry().center() - middle).manhattanLength(), kFewPixels);
}

}  // namespace
}  // namespace orvinel
