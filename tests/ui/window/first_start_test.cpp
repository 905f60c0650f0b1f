// What a new user meets first: the program started without a display, the
// empty window, the connect dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "connect_dialog.h"
#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "qt_print.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

TEST(FirstStart, WithoutADisplayTheProgramSaysWhatToUseInstead) {
  const testing::ProgramRun run =
      testing::RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                           "QT_QPA_PLATFORM", ORVINEL_PROGRAM, "pass.kss"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "orvinel: cannot open a display (DISPLAY is not set); to convert captures without "
            "one, use orvinel-export\n");
}

TEST(FirstStart, TheChartAreaSaysWhatToDoUntilTheFirstBatch) {
  testing::TempDir dir;
  const auto store = std::make_unique<Store>();
  testing::RecordingMessages messages;
  MainWindow window(*store, PlatformServices{nullptr, &messages, nullptr, {}, {}, {}, {}, {}});
  window.show();
  const QLabel* hint = window.StartHint();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(),
            "Open a capture with File > Open KISS File (Ctrl+O), drop capture files here, or "
            "receive a pass with File > Connect to KISS Server…");

  window.OpenFiles({QByteArray::fromStdString(dir.Write("pass.kss", testing::CaptureOf(2)))});
  EXPECT_FALSE(hint->isVisible());
  window.OpenFiles({QByteArray::fromStdString(dir.Write("empty.kss", ""))});
  EXPECT_FALSE(hint->isVisible());
}

TEST(FirstStart, TheConnectDialogsRecordToLabelCarriesItsMnemonic) {
  testing::ScriptedDialog files;
  ConnectDialog dialog(
      {{QStringLiteral("localhost"), 8001}, QStringLiteral("/tmp/pass.kss"), false, {}}, files,
      nullptr);
  const auto* field = dialog.findChild<QLineEdit*>("CaptureFile");
  const QLabel* label = nullptr;
  for (const QLabel* candidate : dialog.findChildren<QLabel*>())
    if (candidate->text() == "&Record to:") label = candidate;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), field);  // shown as "Record to:" with R underlined
}

}  // namespace
}  // namespace orvinel
