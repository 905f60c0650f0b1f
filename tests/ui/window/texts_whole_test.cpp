// Every box and label of the window shows its whole text for the longest
// values the decoding allows, under the regional settings of several
// countries. Run at 96 dpi and, by ctest, at 144 dpi.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "frames.h"
#include "text_fit.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

// Whether a line box shows its text from the first character to the last:
// with the cursor at the start, the end is still in the box. (A box places
// its text when it paints.)
bool ShowsWhole(QLineEdit* box) {
  box->setCursorPosition(0);
  box->repaint();
  const QPoint end(box->width() - 2, box->height() / 2);
  return box->cursorPositionAt(end) == box->text().size();
}

bool ShowsWhole(QLabel* label) {
  return LabelWidthFor(label, label->text()) <= label->width() && label->isVisible();
}

class TextsAreWhole : public testing::WindowTest, public ::testing::WithParamInterface<QLocale> {
 protected:
  // Record 1000 of a full table, with a ten-digit clock, a long negative
  // value and a date late in the day, shown on the panel.
  void LoadLongValues() {
    // 86 characters, the most a frame carries.
    const std::string text =
        "TY-7,UTC 1798761538,UP 12345678,-12345678.9V,-0.0456A,-12.3456A,OBC -12.5C,EPS 1.2C,12";
    Load("long.kss", testing::CaptureOf(999) +
                         testing::Kiss(testing::TimestampFrame("2026-12-31 22:58:58")) +
                         testing::Kiss(testing::SatelliteFrame(text)));
    Find<QScrollBar>("HScroll1")->setValue(1000);
  }
};

TEST_P(TextsAreWhole, OnThePanelTheTimesAndTheCounter) {
  QLocale::setDefault(GetParam());
  window.reset();
  SetUp();  // the window as it starts under this locale
  LoadLongValues();
  ASSERT_EQ(Counter(), "#1000 / 1000");
  EXPECT_TRUE(ShowsWhole(Find<QLineEdit>("Text2")));
  for (int k = 0; k < kChannelCount; ++k) {
    auto* box = Find<QLineEdit>(("Text1(" + std::to_string(k) + ")").c_str());
    EXPECT_TRUE(ShowsWhole(box)) << k << ": " << box->text().toStdString();
    EXPECT_EQ(box->toolTip(), box->text());
  }
  EXPECT_EQ(Find<QLineEdit>("Text1(1)")->text(), "1798761538");
  EXPECT_EQ(Find<QLineEdit>("Text1(3)")->text(),
            GetParam().decimalPoint() == "," ? "-12345678,9" : "-12345678.9");
  auto* date = Find<QLabel>("Label5");
  EXPECT_TRUE(ShowsWhole(date)) << date->text().toStdString();
  EXPECT_TRUE(ShowsWhole(Find<QLabel>("Label3")));
  // Nothing overlaps: the date stays right of its caption, the counter right of the status line.
  EXPECT_GT(date->x(), Find<QLabel>("Label6")->geometry().right());
  EXPECT_GT(Find<QLineEdit>("Text2")->x(), Find<QLineEdit>("Text4")->geometry().right());
  for (int k = 0; k < kChannelCount; ++k) {
    const QRect box = Find<QLineEdit>(("Text1(" + std::to_string(k) + ")").c_str())->geometry();
    const QRect unit = Find<QLabel>(("Label2(" + std::to_string(k) + ")").c_str())->geometry();
    EXPECT_GT(unit.left(), box.right()) << k;
    EXPECT_LE(unit.right(), window->ClientArea()->width()) << k;
  }
}

// The date of the last second of a day: under a locale set after start-up too.
TEST_P(TextsAreWhole, TheDateEvenUnderALocaleChosenAfterStartUp) {
  LoadLongValues();
  QLocale::setDefault(GetParam());
  window->ShowRecord(1000);
  auto* date = Find<QLabel>("Label5");
  EXPECT_FALSE(date->text().isEmpty());
  EXPECT_TRUE(ShowsWhole(date)) << date->text().toStdString();
}

// A message longer than the status line can show is read whole in its tip,
// and by a screen reader in its description.
TEST_P(TextsAreWhole, ALongStatusMessageIsInItsTipAndDescription) {
  auto* status = Find<QLineEdit>("Text4");
  const QString longText = QStringLiteral(
      "Connection to server.example.org:8001 lost: the server closed the "
      "connection; retrying in 5 s, and every frame since is kept in the recording");
  status->setText(longText);
  ASSERT_FALSE(ShowsWhole(status));
  EXPECT_EQ(status->toolTip(), longText);
  EXPECT_EQ(status->accessibleDescription(), longText);
  status->setText(QStringLiteral("pass.kss"));
  EXPECT_EQ(status->toolTip(), "");
  EXPECT_EQ(status->accessibleDescription(), "pass.kss");
}

INSTANTIATE_TEST_SUITE_P(Locales, TextsAreWhole,
                         ::testing::Values(QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany),
                                           QLocale(QLocale::French, QLocale::France),
                                           QLocale(QLocale::Japanese, QLocale::Japan)),
                         [](const auto& test) { return test.param.name().toStdString(); });

}  // namespace
}  // namespace orvinel
