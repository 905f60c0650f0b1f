// An archive that cannot be opened is told in the same words by the window
// and by the tool: one table of faults for both front-ends.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>
#include <filesystem>
#include <functional>

#include "fake_platform.h"
#include "frames.h"
#include "kiss_server.h"
#include "main_window.h"
#include "run_program.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

struct FaultCase {
  const char* name;
  // Makes the fault in the folder; the archive's location.
  std::function<std::string(const testing::TempDir&)> make;
};

const FaultCase kFaults[] = {
    {"NotAnArchive",
     [](const testing::TempDir& dir) { return dir.Write("notes.sqlite", "my notes\n"); }},
    {"AFolder",
     [](const testing::TempDir& dir) {
       std::filesystem::create_directories(dir.Path("folder.sqlite"));
       return dir.Path("folder.sqlite");
     }},
    {"AServerThatIsNotThere",
     [](const testing::TempDir&) {
       return "postgresql://ann:S3cret@127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/db";
     }},
};

class ArchiveFaultWords : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArchiveFaultWords, TheWindowAndTheToolSayTheSame) {
  testing::TempDir dir;
  const std::string archive = GetParam().make(dir);
  const std::string pass = dir.Write("pass.kss", testing::CaptureOf(5));

  const testing::ProgramRun tool =
      testing::RunProgram(ORVINEL_EXPORT_TOOL, {"--archive", archive, pass});
  EXPECT_EQ(tool.exitCode, 1);
  const std::string prefix = "orvinel-export: ";
  ASSERT_EQ(tool.err.rfind(prefix, 0), 0u) << tool.err;
  ASSERT_FALSE(tool.err.empty());
  const std::string reason = tool.err.substr(prefix.size(), tool.err.size() - prefix.size() - 1);
  EXPECT_EQ(reason.find("S3cret"), std::string::npos);

  QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
  RememberArchive({true, QString::fromStdString(archive), QStringLiteral("DK0ORV")});
  Store store;
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  const std::unique_ptr<MainWindow> window =
      AssembleMainWindow(store, PlatformServices{&dialog, &messages, nullptr, {}, {}, {}, {}, {}});
  ASSERT_TRUE(window->OpenFiles({QByteArray::fromStdString(pass)}));
  testing::WaitForBatch(*window);
  const QString told =
      QStringLiteral("The records could not be archived: ") + QString::fromStdString(reason) +
      QStringLiteral(
          ". 0 records were added to the archive before that (0 were already there); "
          "5 records did not reach it. Read the files again once the archive can be "
          "written: records it already holds are not added twice.");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->StatusLine()->text() == told; }, 30000))
      << window->StatusLine()->text().toStdString() << "\n"
      << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, ArchiveFaultWords, ::testing::ValuesIn(kFaults),
                         [](const auto& shown) { return std::string(shown.param.name); });

}  // namespace
}  // namespace orvinel
