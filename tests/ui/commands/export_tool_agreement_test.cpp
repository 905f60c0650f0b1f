// The command-line tool and the window's Write CSV File give the same table.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>

#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "qt_print.h"
#include "run_program.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::ReadAll;

// Sample captures come from the build-configured folder, and Copies puts them in the test folder
// before either reader sees them.
const std::string kSamples = ORVINEL_SAMPLES_DIR;

class ToolAgreement : public ::testing::Test {
 protected:
  // QLocale::setDefault is process-wide and the tests set English or German, so the C locale is
  // restored here; without this a later test would inherit that locale.
  ~ToolAgreement() override { QLocale::setDefault(QLocale::c()); }

  // Copies of the given files in the test folder; gives their paths.
  std::vector<std::string> Copies(const std::vector<std::string>& files) {
    // Each copy keeps only the file name, so two inputs with the same name in different folders
    // land on the same path in dir.
    std::vector<std::string> paths;
    for (const std::string& file : files)
      paths.push_back(dir.Write(QFileInfo(QString::fromStdString(file)).fileName().toStdString(),
                                ReadAll(file)));
    return paths;
  }

  // The table the window writes after reading the files as one batch.
  std::string WindowTable(const std::vector<std::string>& paths, const char* command) {
    // The store is declared before the window, so it is destroyed after it; the window is built on
    // *store.
    const std::unique_ptr<Store> store = std::make_unique<Store>();
    testing::ScriptedDialog dialog;
    testing::RecordingMessages messages;
    const std::unique_ptr<MainWindow> window = AssembleMainWindow(
        *store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
    // The dialog's answer is the multi-file form: the folder, then each name after a NUL. For
    // example, "/tmp/t" with a.kss and b.kss gives "/tmp/t\0a.kss\0b.kss". A single file uses this
    // form too.
    QString choice = QString::fromStdString(dir.Root().string());
    for (const std::string& path : paths)
      choice += QChar(u'\0') + QFileInfo(QString::fromStdString(path)).fileName();
    dialog.answers.push_back({FileChoice::Outcome::Chosen, choice});
    auto* open = window->findChild<QAction*>(command);
    // QAction::trigger does nothing on a disabled action, so the open command is enabled first.
    open->setEnabled(true);
    open->trigger();
    testing::WaitForBatch(*window);
    // Write CSV File runs only after WaitForBatch, so the table covers every file of the batch.
    window->findChild<QAction*>("WriteCSVFile")->trigger();
    const QString written = QStringLiteral(" has been written");
    const QString status = window->StatusLine()->text();
    EXPECT_TRUE(status.endsWith(written)) << status.toStdString();
    // The CSV path is recovered by cutting the " has been written" suffix off the status line. If
    // the suffix is missing, the failed expectation shows the status text, and the chopped text is
    // still read as a path.
    return ReadAll(status.chopped(written.size()).toStdString());
  }

  // LC_ALL=C is the default environment, and its output is compared with the window under en_US.
  // --sort is put in front of the file arguments.
  std::string ToolTable(std::vector<std::string> arguments,
                        const std::vector<std::string>& environment = {"LC_ALL=C"}) {
    arguments.insert(arguments.begin(), "--sort");
    const testing::ProgramRun run =
        testing::RunProgram(ORVINEL_EXPORT_TOOL, arguments, {}, environment);
    // A nonzero exit reports stderr, but stdout is still returned, so the comparison also runs.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  testing::TempDir dir;
};

// The files are given b then a. The window's batch and the sorted tool must agree byte for byte.
// The line count is pinned so that two empty or truncated tables cannot pass as equal.
TEST_F(ToolAgreement, TheSamplePassesGiveTheWindowsTableByteForByte) {
  const std::vector<std::string> paths =
      Copies({kSamples + "/pass-2026-10-14b.kss", kSamples + "/pass-2026-10-14a.kss"});
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const std::string window = WindowTable(paths, "MnuOpenKISSFile");
  EXPECT_EQ(std::count(window.begin(), window.end(), '\n'), 45);
  EXPECT_EQ(ToolTable(paths), window);

  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string german = WindowTable(paths, "MnuOpenKISSFile");
  // Under German the window writes decimal commas, and ",1" shows that at least one such number is
  // present before the tool is run under de_DE.
  EXPECT_NE(german.find(",1"), std::string::npos);
  EXPECT_EQ(ToolTable(paths, {"LC_ALL=de_DE.UTF-8"}), german);
}

// A hex-dump text capture is opened through MenuFileOpen rather than the KISS command.
TEST_F(ToolAgreement, TheHexDumpSampleGivesTheWindowsTable) {
  const std::vector<std::string> paths = Copies({kSamples + "/pass-2026-10-15.txt"});
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(ToolTable(paths), WindowTable(paths, "MenuFileOpen"));
}

TEST_F(ToolAgreement, BeyondTheTableTheWindowsRowsComeFirst) {
  const std::vector<std::string> paths = {dir.Write("big.kss", testing::CaptureOf(1200))};
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const std::string window = WindowTable(paths, "MnuOpenKISSFile");
  const std::string tool = ToolTable(paths);
  // The tool writes one line per record plus one, 1200 + 1 = 1201. The window's table only has to
  // be a leading part of it, byte for byte.
  EXPECT_EQ(std::count(tool.begin(), tool.end(), '\n'), 1201);
  EXPECT_EQ(tool.substr(0, window.size()), window);
}

}  // namespace
}  // namespace orvinel
