// What a new user meets first: the program started without a display, the
// empty window, the connect dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <memory>

#include "connect_dialog.h"
#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "preferences_dialog.h"
#include "qt_print.h"
#include "run_program.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

TEST(FirstStart, WithoutADisplayTheProgramSaysWhatToUseInstead) {
  // The built program runs under env with DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed
  // from its environment, so it starts with no display to open.
  const testing::ProgramRun run =
      testing::RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                           "QT_QPA_PLATFORM", ORVINEL_PROGRAM, "pass.kss"});
  // weakly_canonical makes the expected tool path absolute and normalized, so the check holds
  // however ORVINEL_EXPORT_TOOL is spelled.
  EXPECT_EQ(run.exitCode, 1);
  // The tool beside a build's program is in cli/ of the build.
  EXPECT_EQ(run.err,
            "orvinel: cannot open a display (DISPLAY is not set); to convert captures without "
            "one, use " +
                std::filesystem::weakly_canonical(ORVINEL_EXPORT_TOOL).string() + "\n");
}

// The hint is expected hidden after the first batch and still hidden after a later empty one; it
// answers whether a batch was opened, not whether records are shown.
TEST(FirstStart, TheChartAreaSaysWhatToDoUntilTheFirstBatch) {
  testing::TempDir dir;
  const auto store = std::make_unique<Store>();
  testing::RecordingMessages messages;
  const std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, PlatformServices{nullptr, &messages, nullptr, {}, {}, {}, {}, {}});
  window->show();
  const QLabel* hint = window->StartHint();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(),
            "Open a capture with File > Open KISS File (Ctrl+O), drop capture files here, or "
            "receive a pass with File > Connect to KISS Server…");

  // dir.Write returns the written path, which OpenFiles takes as bytes.
  window->OpenFiles({QByteArray::fromStdString(dir.Write("pass.kss", testing::CaptureOf(2)))});
  testing::WaitForBatch(*window);
  EXPECT_FALSE(hint->isVisible());
  window->OpenFiles({QByteArray::fromStdString(dir.Write("empty.kss", ""))});
  testing::WaitForBatch(*window);
  EXPECT_FALSE(hint->isVisible());
}

TEST(FirstStart, TheConnectDialogsRecordToLabelCarriesItsMnemonic) {
  testing::ScriptedDialog files;
  // A KISS-server source with host, port and record path; the serial settings are left empty.
  ConnectDialog dialog({{QStringLiteral("localhost"), 8001},
                        QStringLiteral("/tmp/pass.kss"),
                        SourceKind::KissServer,
                        {}},
                       QString(), files, nullptr);
  const auto* field = dialog.findChild<QLineEdit*>("CaptureFile");
  const QLabel* label = nullptr;
  for (const QLabel* candidate : dialog.findChildren<QLabel*>())
    if (candidate->text() == "&Record to:") label = candidate;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), field);  // shown as "Record to:" with R underlined
}

// The letters a dialog's texts give to Alt, in the order of its widgets.
QStringList Mnemonics(const QWidget& dialog) {
  // Each '&' that is followed by a character yields that character in lower case, so R and r count
  // as the same key. A doubled "&&" is a literal ampersand and is skipped by searching again two
  // places on. For example, "Save && &Quit" skips positions 5 and 6, then finds '&' at 8 and
  // yields "q". A trailing '&' yields nothing.
  QStringList letters;
  const auto take = [&letters](const QString& text) {
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'&', at + 2))
      if (text[at + 1] != u'&') letters << text.mid(at + 1, 1).toLower();
  };
  for (const QLabel* label : dialog.findChildren<QLabel*>()) take(label->text());
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    take(button->text());
  return letters;
}

// Both dialogs must offer at least three letters and no letter twice; a set smaller than the list
// means some letter repeats.
TEST(FirstStart, EveryMnemonicOfADialogIsItsOwn) {
  testing::ScriptedDialog files;
  ConnectDialog connect({{QStringLiteral("localhost"), 8001},
                         QStringLiteral("/tmp/pass.kss"),
                         SourceKind::SerialTnc,
                         {QStringLiteral("/dev/ttyUSB0"), 9600, false}},
                        QString(), files, nullptr);
  PreferencesDialog preferences(
      {true, QStringLiteral("/tmp/archive.sqlite"), QStringLiteral("DK0ORV")}, nullptr);
  for (const QWidget* dialog :
       {static_cast<QWidget*>(&connect), static_cast<QWidget*>(&preferences)}) {
    // The trace names the dialog so a failure shows which one repeated a letter.
    SCOPED_TRACE(dialog->objectName().toStdString());
    const QStringList letters = Mnemonics(*dialog);
    EXPECT_GE(letters.size(), 3);
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << letters.join(u' ').toStdString();
  }
}

}  // namespace
}  // namespace orvinel
