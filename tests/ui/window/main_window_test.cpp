/*
 * Drives the assembled main window through its named child widgets, as a user would see and click
 * them. It checks the start state, layout and menus, channel selection and its colours, and where
 * the record browser lands after loads of different sizes. It also covers empty batches,
 * out-of-range records, the chart series for each channel, locale formatting, and the frame log's
 * selection and copying. MainWindowTest adds lookups by name patterns such as Option1(k) and
 * Text1(k) on top of WindowTest, which supplies the window, the store, Load and Counter. As these
 * tests show, record r of CaptureOf(n, s) shows uptime 1000 + s + r − 1; for example, record 3 of
 * CaptureOf(3, 500) shows 1502.
 */
#include "main_window.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "frames.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::CaptureOf;

class MainWindowTest : public testing::WindowTest {
 protected:
  QRadioButton* ChannelButton(int k) const {
    return Find<QRadioButton>(("Option1(" + std::to_string(k) + ")").c_str());
  }
  QLineEdit* Value(int k) const {
    return Find<QLineEdit>(("Text1(" + std::to_string(k) + ")").c_str());
  }
  QString FrameCaption() const { return Find<QGroupBox>("Frame1")->title(); }
  // Base is the palette role the value boxes change when a channel is selected or not.
  QColor Background(QWidget* w) const { return w->palette().color(QPalette::Base); }
};

TEST_F(MainWindowTest, StartsWithCaptionsUnitsAndNothingSelected) {
  EXPECT_EQ(window->windowTitle(), "Orvinel (Tessvar)");
  const char* captions[] = {"Sat ID",       "OBC Time", "Uptime",   "Battery Volt", "Solar Curr",
                            "Battery Curr", "OBC Temp", "EPS Temp", "runnig Mode"};
  const char* units[] = {"", "sec", "sec", "V", "mA", "mA", "C", "C", ""};
  for (int k = 0; k < kChannelCount; ++k) {
    EXPECT_EQ(ChannelButton(k)->text(), captions[k]);
    EXPECT_FALSE(ChannelButton(k)->isChecked());
    EXPECT_EQ(Find<QLabel>(("Label2(" + std::to_string(k) + ")").c_str())->text(), units[k]);
    // Before any selection every box is grey 240,240,240; once a channel is picked, the others
    // turn white.
    EXPECT_EQ(Background(Value(k)), QColor(240, 240, 240));
  }
  EXPECT_EQ(FrameCaption(), "");
  EXPECT_TRUE(Find<QCheckBox>("Check1")->isChecked());
  // The browser counts records from 1, so its first position is 1, not 0.
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->value(), 1);
}

TEST_F(MainWindowTest, PlacesTheGridByTwips) {
  const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  // A twip is 1/1440 inch, so px(t) = round(t × dpi / 1440); at 96 dpi, 8505 twips is 567 px and
  // 2400 twips is 160 px.
  const auto px = [dpi](int twips) { return static_cast<int>(std::lround(twips * dpi / 1440)); };
  // The height as laid out; the width as laid out or more, where the value
  // boxes had to grow to their longest values and moved the cells beside them.
  EXPECT_EQ(window->ClientArea()->height(), px(8505));
  EXPECT_GE(window->ClientArea()->width(), px(10545));
  // Row two runs right to left: channel 3 on the right, channel 5 on the left.
  const QPoint three = ChannelButton(3)->mapTo(window->ClientArea(), QPoint(0, 0));
  const QPoint five = ChannelButton(5)->mapTo(window->ClientArea(), QPoint(0, 0));
  EXPECT_EQ(three.y(), px(2400));
  EXPECT_GE(three.x(), px(7080));
  EXPECT_EQ(five, QPoint(px(120), px(2400)));
  EXPECT_EQ(Value(8)->mapTo(window->ClientArea(), QPoint(0, 0)), QPoint(px(2160), px(2640)));
}

TEST_F(MainWindowTest, CheckBoxStaysAboveTheChart) {
  auto* check = Find<QCheckBox>("Check1");
  QWidget* frame = Find<QGroupBox>("Frame1");
  // childAt at the box's centre returns the box itself, so the chart does not cover it.
  EXPECT_EQ(frame->childAt(check->geometry().center()), check);
  EXPECT_TRUE(check->isVisible());
}

TEST_F(MainWindowTest, MenusAreNamedAndOpenTextIsDisabled) {
  // Captions as the layout has them, each with its mnemonic.
  const auto caption = [this](const char* name) { return Find<QAction>(name)->text(); };
  EXPECT_EQ(caption("MenuFileOpen"), "Open &Text File");
  // The text-file entry is shown with its caption but cannot be used.
  EXPECT_FALSE(Find<QAction>("MenuFileOpen")->isEnabled());
  EXPECT_EQ(caption("MnuOpenKISSFile"), "&Open KISS File");
  EXPECT_EQ(caption("MenuFileExit"), "E&xit");
  EXPECT_EQ(caption("WriteCSVFile"), "Write &CSV File");
  EXPECT_EQ(caption("WriteTLMFile"), "Write TL&M File");
  EXPECT_EQ(Find<QMenu>("MnuFile")->title(), "&File");
  EXPECT_EQ(Find<QMenu>("MnuSettings")->title(), "&TLM File");
  EXPECT_EQ(caption("MnuInfo"), "&Info");
  EXPECT_EQ(Find<QAction>("MnuOpenKISSFile")->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(Find<QAction>("MenuFileExit")->shortcut(), QKeySequence("Ctrl+Q"));
  // "Info" sits on the menu bar itself.
  EXPECT_TRUE(window->menuBar()->actions().contains(Find<QAction>("MnuInfo")));
}

struct CaptionCase {
  int channel;
  const char* caption;
};

// Prints the channel number so a failing case names its channel.
std::ostream& operator<<(std::ostream& out, const CaptionCase& c) {
  return out << c.channel;
}

class ChannelSelection : public MainWindowTest,
                         public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ChannelSelection, CaptionsTheFrameAndColoursTheBoxes) {
  ChannelButton(GetParam().channel)->click();
  // A channel with a unit gets it in parentheses, e.g. "Battery Volt (V)"; channels without one
  // show the bare caption.
  EXPECT_EQ(FrameCaption(), GetParam().caption);
  EXPECT_EQ(window->SelectedChannel(), GetParam().channel);
  for (int k = 0; k < kChannelCount; ++k) {
    EXPECT_EQ(Background(Value(k)),
              k == GetParam().channel ? QColor(255, 255, 192) : QColor(Qt::white));
    EXPECT_EQ(ChannelButton(k)->isChecked(), k == GetParam().channel);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelSelection,
                         ::testing::Values(CaptionCase{0, "Sat ID"},
                                           CaptionCase{3, "Battery Volt (V)"},
                                           CaptionCase{5, "Battery Curr (mA)"},
                                           CaptionCase{8, "runnig Mode"}));

TEST_F(MainWindowTest, LoadShowsChannelFiveAndTheRecordAtTheBrowser) {
  Load("earlier.kss", CaptureOf(250, 1000));
  Find<QScrollBar>("HScroll1")->setValue(7);
  store->ResetCount();
  ASSERT_TRUE(Load("pass.kss", CaptureOf(250)).ok());
  // The browser stays at 7 across the new load of the same size, and the new load selects channel
  // 5 and shows it as 250 bars.
  EXPECT_EQ(Counter(), "#7 / 250");
  EXPECT_TRUE(ChannelButton(5)->isChecked());
  EXPECT_EQ(FrameCaption(), "Battery Curr (mA)");
  EXPECT_EQ(Value(5)->text(), "-200.7");
  EXPECT_EQ(Value(1)->text(), "1541407106");
  EXPECT_EQ(Value(0)->text(), "TY-4");
  EXPECT_EQ(Find<QLabel>("Label3")->text(), "2018-11-05 08:03:30");
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "11/5/18 8:38:26 AM");
  auto* bars = qobject_cast<QBarSeries*>(window->Chart()->ShownSeries());
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets()[0]->count(), 250);
}

TEST_F(MainWindowTest, ALaterSmallerLoadMovesTheBrowserAndSaysSo) {
  Load("big.kss", CaptureOf(250));
  Find<QScrollBar>("HScroll1")->setValue(200);
  EXPECT_EQ(Counter(), "#200 / 250");
  store->ResetCount();
  Load("small.kss", CaptureOf(5, 300));
  // The browser at 200 cannot stay there in a batch of 5, so it moves to the last record and the
  // counter shows #5 / 5.
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->value(), 5);
  EXPECT_EQ(Counter(), "#5 / 5");
  EXPECT_EQ(Value(2)->text(), "1304");  // record 5 of the second load: beacon 304
}

TEST_F(MainWindowTest, ARecordOfAnEarlierBatchIsNeverShown) {
  Load("ten.kss", CaptureOf(10));
  store->ResetCount();
  Load("three.kss", CaptureOf(3, 500));
  window->ShowRecord(3);
  EXPECT_EQ(Value(2)->text(), "1502");
  // Record 8 exists only in the earlier ten-record batch, so every box and both time labels go
  // empty instead of showing it.
  window->ShowRecord(8);
  for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(Value(k)->text(), "") << k;
  EXPECT_EQ(Find<QLabel>("Label3")->text(), "");
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "");
  window->ShowRecord(2);
  // After record 2 is shown, the calls for 1001 and 0 leave record 2's values on display.
  window->ShowRecord(1001);
  window->ShowRecord(0);
  EXPECT_EQ(Value(2)->text(), "1501");
}

TEST_F(MainWindowTest, ABatchWithoutRecordsShowsNoneOfTheEarlierOnes) {
  Load("pass.kss", CaptureOf(5));
  store->ResetCount();
  Load("empty.kss", "");
  // An empty batch keeps the browser at its minimum of 1 while the counter gives 0 records.
  EXPECT_EQ(Counter(), "#1 / 0");
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->value(), 1);
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->minimum(), 1);
  EXPECT_EQ(Value(3)->text(), "");
  EXPECT_EQ(Value(0)->text(), "");
  EXPECT_EQ(Find<QLabel>("Label3")->text(), "");
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "");
}

TEST_F(MainWindowTest, SatIdEmptiesTheChartInsteadOfKeepingAnotherChannel) {
  Load("pass.kss", CaptureOf(12));
  auto* bars = qobject_cast<QBarSeries*>(window->Chart()->ShownSeries());
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets()[0]->count(), 12);
  ChannelButton(0)->click();
  EXPECT_EQ(FrameCaption(), "Sat ID");
  // Sat ID empties the same bar set that held 12 values, instead of leaving the previous channel's
  // bars.
  EXPECT_EQ(bars->barSets()[0]->count(), 0);
  Find<QCheckBox>("Check1")->click();
  auto* line = qobject_cast<QLineSeries*>(window->Chart()->ShownSeries());
  ASSERT_NE(line, nullptr);
  // Switching to lines keeps channel 0's empty data; channel 3 then fills the same line series
  // with all 12 points.
  EXPECT_EQ(line->count(), 0);
  ChannelButton(3)->click();
  EXPECT_EQ(line->count(), 12);
}

TEST_F(MainWindowTest, DraggingCountsOnlyOnRelease) {
  Load("pass.kss", CaptureOf(20));
  auto* browser = Find<QScrollBar>("HScroll1");
  browser->setSliderDown(true);
  browser->setSliderPosition(9);
  // While the slider is held down, moving it changes neither the counter nor the values; the
  // position is applied on release.
  EXPECT_EQ(Counter(), "#1 / 20");
  browser->setSliderDown(false);
  EXPECT_EQ(Counter(), "#9 / 20");
  EXPECT_EQ(Value(2)->text(), "1009");
}

TEST_F(MainWindowTest, OnBoardClockFollowsAGermanLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Load("pass.kss", CaptureOf(3));
  // Under a German locale the on-board clock uses day.month.year with a 24-hour time, and the
  // voltage uses a decimal comma.
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "05.11.18 08:35:26");
  EXPECT_EQ(Value(3)->text(), "8,101");
}

TEST_F(MainWindowTest, ClockWithoutADateLeavesTheLabelEmpty) {
  Load("pass.kss", CaptureOf(1));
  // Slot 1, value 1 is the on-board time; 1e300 seconds is beyond any date that can be shown, so
  // the label stays empty.
  store->Slot(1).Value(1) = 1e300;
  window->ShowRecord(1);
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "");
}

TEST_F(MainWindowTest, CheckClickBeforeAnyLoadDrawsChannelZeroAsALine) {
  Find<QCheckBox>("Check1")->click();
  // Before any load, Check1 switches the chart to lines but selects nothing: no caption, a grey
  // box and an empty counter.
  EXPECT_NE(qobject_cast<QLineSeries*>(window->Chart()->ShownSeries()), nullptr);
  EXPECT_EQ(FrameCaption(), "");
  EXPECT_EQ(Background(Value(5)), QColor(240, 240, 240));
  EXPECT_EQ(Counter(), "");
}

TEST_F(MainWindowTest, FrameLogAddsEachFileAtTheEndAndShowsTheNewest) {
  auto* log = Find<FrameLogView>("Text5");
  Load("a.kss", CaptureOf(30));
  log->Select({0, 0}, {0, 5});  // a selection of the user's stays where it is
  Load("b.kss", CaptureOf(30, 31));
  ASSERT_EQ(window->Log().LineCount(), 60u);
  EXPECT_EQ(window->Log().Line(0).substr(0, 41), "2018-11-05 08:00:30: TY-7,UTC 1541406926,");
  EXPECT_EQ(window->Log().Line(59).substr(0, 41), "2018-11-05 08:30:00: TY-7,UTC 1541408696,");
  EXPECT_EQ(log->SelectedText(), "2018-");
  // The newest line is in view.
  const qint64 first = log->FirstLineInView();
  EXPECT_GT(first, 50);
  EXPECT_EQ(log->PlaceAt(QPoint(3, log->viewport()->height() - 2)).line, 59);
}

TEST_F(MainWindowTest, FrameLogSelectsWithMouseAndKeysAndCopiesExactly) {
  Load("a.kss", CaptureOf(600));
  auto* log = Find<FrameLogView>("Text5");
  log->verticalScrollBar()->setValue(0);
  const int line = log->fontMetrics().lineSpacing();
  // Drag from the start of line 1 to the middle of line 3, then Shift+Down.
  QTest::mousePress(log->viewport(), Qt::LeftButton, {}, QPoint(2, line + line / 2));
  QTest::mouseMove(log->viewport(), QPoint(log->viewport()->width() / 2, 3 * line + line / 2));
  QTest::mouseRelease(log->viewport(), Qt::LeftButton, {},
                      QPoint(log->viewport()->width() / 2, 3 * line + line / 2));
  QTest::keyClick(log, Qt::Key_Down, Qt::ShiftModifier);
  const FrameLogView::Place end =
      log->PlaceAt(QPoint(log->viewport()->width() / 2, 4 * line + line / 2));
  QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  QString expected;
  for (std::size_t k = 1; k <= 4; ++k) {
    const QString text = QString::fromLatin1(window->Log().Line(k).data(),
                                             static_cast<qsizetype>(window->Log().Line(k).size()));
    expected += (k > 1 ? "\n" : "") + (k == 4 ? text.left(end.column) : text);
  }
  EXPECT_EQ(copied, expected);
  EXPECT_GT(end.column, 10);

  QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
  // Ctrl+A selects all 600 lines, which are joined by 599 line breaks with none after the last
  // line.
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(u'\n'), 599);
}

TEST_F(MainWindowTest, HighBytesShowAsLatin1) {
  std::string text = testing::BeaconText(1);
  // Replaces the 'Y' of "TY-7" with byte 0xE9, which Latin-1 reads as é, so the Sat ID box shows
  // "Té-7".
  text[1] = '\xE9';
  Load("latin.kss", testing::Kiss(testing::SatelliteFrameOfLength(text, 95)));
  EXPECT_EQ(Value(0)->text(), QString::fromUtf8("T\u00e9-7"));
}

}  // namespace
}  // namespace orvinel
