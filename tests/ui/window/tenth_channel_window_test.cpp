// The window built on the schema with a tenth channel: the panel shows it
// from the one table, a beacon's tenth value reaches its box, and only the
// first nine channels get a key.
#include <gtest/gtest.h>

#include <QTest>

#include "frames.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

static_assert(kChannelCount == 10);

class TenthChannelWindow : public testing::WindowTest {};

TEST_F(TenthChannelWindow, ThePanelShowsTheTenthChannelAndItsValue) {
  EXPECT_EQ(window->Panel()->ChannelButton(9)->text(), "RSSI");
  EXPECT_EQ(window->Panel()->Unit(9)->text(), "dBm");
  const std::string beacon = testing::Kiss(testing::SatelliteFrame(
      "TY-7,UTC 17919,UP 376,8.085V,0.0882A,-0.1279A,OBC 20.92C,EPS 19.55C,01,RSSI -97dBm"));
  ASSERT_TRUE(Load("pass.kss", beacon).ok());
  ASSERT_EQ(store->TlmCount, 1);
  EXPECT_EQ(window->Panel()->Value(9)->text(), "-97");
  EXPECT_EQ(window->Panel()->Value(8)->text(), "1");
}

TEST_F(TenthChannelWindow, OnlyTheFirstNineChannelsHaveAKey) {
  window->activateWindow();
  QTest::keyClick(window.get(), Qt::Key_8, Qt::AltModifier);
  EXPECT_EQ(window->SelectedChannel(), 8);
  QTest::keyClick(window.get(), Qt::Key_9, Qt::AltModifier);
  EXPECT_EQ(window->SelectedChannel(), 8);
  window->Panel()->ChannelButton(9)->click();
  EXPECT_EQ(window->SelectedChannel(), 9);
}

}  // namespace
}  // namespace orvinel
