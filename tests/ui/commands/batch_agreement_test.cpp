// Files named on the command line or dropped, read by the window and by the
// tool: the same kind for every file, the same order for every batch, any
// name the system gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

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

using testing::CaptureOf;
using testing::ReadAll;

const std::string kSamples = ORVINEL_SAMPLES_DIR;

class BatchAgreement : public ::testing::Test {
 protected:
  BatchAgreement() { window->show(); }

  // The table the window writes after reading the files as one batch, and
  // what it told at the end of the batch.
  std::string WindowTable(const QByteArrayList& paths) {
    EXPECT_TRUE(window->OpenFiles(paths));
    testing::WaitForBatch(*window);
    window->findChild<QAction*>("WriteCSVFile")->trigger();
    // The table lies beside the last file read, named after it.
    std::string table = store->CurrentFile;
    table.replace(table.rfind('.'), std::string::npos, ".csv");
    return ReadAll(table);
  }

  // The tool's table of the same files, run in the test folder.
  std::string ToolTable(const std::vector<std::string>& files) {
    std::vector<std::string> arguments{"-C", dir.Root().string(), ORVINEL_EXPORT_TOOL, "--sort",
                                       "--decimal=."};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const testing::ProgramRun run = testing::RunProgram("/usr/bin/env", arguments);
    return run.out;
  }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::RecordingMessages messages;
  std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, PlatformServices{nullptr, &messages, nullptr, {}, {}, {}, {}, {}});
};

struct KindCase {
  const char* name;
  std::string bytes;
  const char* fileName;
  int records;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) {
  return out << c.name;
}

class KindAgreement : public BatchAgreement, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindAgreement, TheWindowAndTheToolReadEveryFileAsOneKind) {
  QLocale::setDefault(QLocale::c());
  const std::string path = dir.Write(GetParam().fileName, GetParam().bytes);
  const std::string table = WindowTable({QByteArray::fromStdString(path)});
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), GetParam().records + 1) << table;
  EXPECT_EQ(ToolTable({GetParam().fileName}), table);
}

const std::string kLog = ReadAll(kSamples + "/pass-2026-10-15.txt");

INSTANTIATE_TEST_SUITE_P(
    Table, KindAgreement,
    ::testing::Values(KindCase{"CaptureStartingWithATimestampFrameWithoutFend",
                               CaptureOf(3).substr(1), "first.kss", 3},
                      KindCase{"CaptureCutInATimeText", CaptureOf(4).substr(2), "cut.kss", 4},
                      KindCase{"LogWithAHeaderLine", "Beacons of TY-4, station DL0XY\n" + kLog,
                               "pass.txt", 12},
                      KindCase{"LogNamedDotLog", kLog, "pass.log", 12},
                      KindCase{"CaptureNamedDotTxt", CaptureOf(2), "pass.txt", 2}),
    [](const auto& test) { return std::string(test.param.name); });

// Cyrillic, Greek and fullwidth letters fold as Unicode says; "./z" is the
// full path of z, as the window sees it.
TEST_F(BatchAgreement, TheWindowAndTheToolReadABatchInOneOrder) {
  const std::vector<std::string> names = {"Дb.kss",     "дa.kss",     "Βb.kss",  "αa.kss",
                                          "Ｂb.kss",    "ｂa.kss",    "./z.kss", "a.kss",
                                          "Straße.kss", "STRASSE.kss"};
  QByteArrayList paths;
  int beacon = 1;
  for (const std::string& name : names) {
    dir.Write(name.substr(name.rfind('/') + 1), CaptureOf(1, beacon++));
    paths << QByteArray::fromStdString(name);
  }
  const QString saved = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.Root().string()));
  const std::string table = WindowTable(paths);
  QDir::setCurrent(saved);
  // The uptime column: 1000 + the beacon's number, row by row.
  std::string order;
  for (std::size_t row = table.find('\n') + 1; row < table.size();
       row = table.find('\n', row) + 1) {
    const std::size_t uptime = table.find(';', table.find(';', row) + 1) + 1;
    order += table.substr(uptime + 2, table.find(';', uptime) - uptime - 2) + " ";
  }
  // a, z, α before Β, д before Д, ｂ before Ｂ; STRASSE and Straße fold alike,
  // the exact bytes settle it.
  EXPECT_EQ(order, "08 10 09 07 04 03 02 01 06 05 ");
  EXPECT_EQ(ToolTable(names), table);
}

// Names that are not UTF-8 are the system's bytes, kept from argv or the
// drop's URL to the file system.
TEST_F(BatchAgreement, NamesThatAreNotUtf8AreReadFromTheCommandLineAndFromADrop) {
  const std::string name = "pass-\xE4\xFF.kss";
  const std::string path = dir.Write(name, CaptureOf(3));
  const std::string table = WindowTable({QByteArray::fromStdString(path)});
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4) << table;
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown[0].text.toStdString();
  EXPECT_EQ(ToolTable({name}), table);

  store->ResetCount();
  QMimeData files;
  files.setUrls(
      {QUrl(QStringLiteral("file://") +
            QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/")))});
  const QPoint middle = window->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return store->TlmCount == 3; }, 5000));
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BatchAgreement, AFileWithoutTelemetryIsListedWhenTheBatchEnds) {
  const std::string text = dir.Write("notes.kss", "no frames here\n");
  const std::string good = dir.Write("good.kss", CaptureOf(2));
  window->OpenFiles({QByteArray::fromStdString(good), QByteArray::fromStdString(text)});
  testing::WaitForBatch(*window);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("No telemetry frame was found in these files:\n") +
                QString::fromStdString(text));
  EXPECT_EQ(store->TlmCount, 2);
}

}  // namespace
}  // namespace orvinel
