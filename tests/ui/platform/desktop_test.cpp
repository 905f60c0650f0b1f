// The program as a Linux desktop starts it: files on the command line,
// --help and --version, files dropped from a file manager, keys, what it
// remembers and where it looks for its settings and puts its pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "fake_platform.h"
#include "frames.h"
#include "main_window.h"
#include "program_version.h"
#include "qt_print.h"
#include "run_program.h"
#include "small_filesystem.h"
#include "start_options.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

using testing::CaptureOf;

// One row of the command-line table: the arguments after the program name, and the action and file
// list ParseStartOptions must give.
struct StartCase {
  const char* name;
  QByteArrayList arguments;  // after the program's name
  StartOptions::Action action;
  QByteArrayList files;
};

// Prints the case name, which also names the instantiated test.
std::ostream& operator<<(std::ostream& out, const StartCase& c) {
  return out << c.name;
}

class CommandLine : public ::testing::TestWithParam<StartCase> {};

TEST_P(CommandLine, IsReadBeforeAnyWindow) {
  // The program name is prepended because ParseStartOptions takes the whole argument list, as main
  // receives it.
  const StartOptions options = ParseStartOptions(QByteArrayList{"orvinel"} + GetParam().arguments);
  EXPECT_EQ(options.action, GetParam().action) << options.text.toStdString();
  EXPECT_EQ(options.files, GetParam().files);
}

// Qt's own options such as -platform offscreen are passed over, --help wins over a file and leaves
// no files, and an unknown option gives Error.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        StartCase{"NoFile", {}, StartOptions::Action::Start, {}},
        StartCase{"Files", {"b.kss", "a.txt"}, StartOptions::Action::Start, {"b.kss", "a.txt"}},
        StartCase{"QtOptionsAreQts",
                  {"-platform", "offscreen", "a.kss"},
                  StartOptions::Action::Start,
                  {"a.kss"}},
        StartCase{"Help", {"--help", "a.kss"}, StartOptions::Action::Help, {}},
        StartCase{"Version", {"--version"}, StartOptions::Action::Version, {}},
        StartCase{"Unknown", {"--bogus"}, StartOptions::Action::Error, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CommandLine, HistoryOpensTheHistoryWindowBesideTheFiles) {
  const StartOptions history = ParseStartOptions({"orvinel", "--history", "a.kss"});
  EXPECT_EQ(history.action, StartOptions::Action::Start);
  EXPECT_TRUE(history.history);
  EXPECT_EQ(history.files, QByteArrayList{"a.kss"});
  // Without --history the flag stays off.
  EXPECT_FALSE(ParseStartOptions({"orvinel", "a.kss"}).history);
}

TEST(CommandLine, HelpAndVersionPrintWithoutADisplay) {
  // Qt is pointed at xcb with DISPLAY :99, and all three runs must still print and exit, so these
  // options are handled before any window needs a display.
  const std::vector<std::string> noDisplay = {"QT_QPA_PLATFORM=xcb", "DISPLAY=:99"};
  const testing::ProgramRun version =
      testing::RunProgram(ORVINEL_PROGRAM, {"--version"}, {}, noDisplay);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "orvinel (Orvinel) " + std::string(kVersion) + "\n");
  const testing::ProgramRun help = testing::RunProgram(ORVINEL_PROGRAM, {"--help"}, {}, noDisplay);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: orvinel [options] [FILE...]\n", 0), 0u) << help.out;
  const testing::ProgramRun wrong =
      testing::RunProgram(ORVINEL_PROGRAM, {"--bogus"}, {}, noDisplay);
  // A wrong option exits with 2, apart from the 0 of help and version.
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("Unknown option 'bogus'"), std::string::npos) << wrong.err;
}

class Desktop : public ::testing::Test {
 protected:
  // A fixed US English locale keeps texts and number formats in the checks independent of the
  // machine.
  Desktop() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window = AssembleMainWindow(*store, Services());
    window->show();
    // The shown window handles its first events before any test starts.
    QApplication::processEvents();
  }
  ~Desktop() override { QLocale::setDefault(QLocale::c()); }

  // Scripted dialog and recording messages, with no launcher and no folders given.
  PlatformServices Services() { return {&dialog, &messages, nullptr, {}, {}, {}, {}, {}}; }
  QString Write(const char* name, const std::string& bytes) {
    return QString::fromStdString(dir.Write(name, bytes));
  }
  QStringList BatchFiles() const {
    QStringList entries;
    for (int k = 0; k < window->FileList().Count(); ++k) entries << window->FileList().Entry(k);
    return entries;
  }
  QScrollBar* Browser() const { return window->Browser(); }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::ScriptedDialog dialog;
  testing::RecordingMessages messages;
  std::unique_ptr<MainWindow> window;
};

TEST_F(Desktop, FilesOfTheCommandLineAreOneBatchInTheOrderOfTheOpenCommand) {
  const QString b = Write("b.kss", CaptureOf(3, 10));
  const QString a = Write("A.kss", CaptureOf(2));
  const QString log = Write("c.txt", "pdu_length = 90\n*********************************\n");
  ASSERT_TRUE(window->OpenFiles({QFile::encodeName(b), dir.Path("missing.kss").c_str(),
                                 QFile::encodeName(log), QFile::encodeName(a)}));
  testing::WaitForBatch(*window);
  // A.kss comes before b.kss despite the order given, then the text log, and the missing file
  // comes last.
  EXPECT_EQ(BatchFiles(), (QStringList{a, b, log, dir.Path("missing.kss").c_str()}));
  EXPECT_EQ(store->TlmCount, 6);  // 2 + 3 + the log's one frame
  // Only the missing file raises a message, and the batch goes on without it.
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].text.contains(QString::fromStdString(dir.Path("missing.kss")) +
                                              ": No such file or directory"));
}

TEST_F(Desktop, DroppedFilesAreOneBatchAndRefusedWhileOneRuns) {
  Write("b.kss", CaptureOf(3));
  Write("a.kss", CaptureOf(4));
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(dir.Path("b.kss").c_str()),
                 QUrl::fromLocalFile(dir.Path("a.kss").c_str())});
  const QPoint middle = window->rect().center();
  // The drag must be accepted on entering before a drop is sent, as a file manager does.
  QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // The batch starts once the drop has ended.
  EXPECT_TRUE(
      QTest::qWaitFor([this] { return store->TlmCount == 7 && !window->BatchRunning(); }, 20000));
  ASSERT_FALSE(BatchFiles().isEmpty());
  // a.kss comes first though b.kss was dropped first.
  EXPECT_EQ(BatchFiles().first(), QString::fromStdString(dir.Path("a.kss")));

  // While a batch runs, a drop is refused.
  Write("c.kss", CaptureOf(5));
  bool refusedDuringBatch = false;
  // Each status change is a chance to try a second drag; only tries made while BatchRunning() is
  // true count.
  const QMetaObject::Connection watching =
      QObject::connect(window->StatusLine(), &QLineEdit::textChanged, [&] {
        if (!window->BatchRunning()) return;  // the archive's word may come after it
        QDragEnterEvent again(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &again);
        // The flag keeps the result of the latest try made during the batch.
        refusedDuringBatch = !again.isAccepted();
      });
  ASSERT_TRUE(window->OpenFiles({QByteArray::fromStdString(dir.Path("c.kss"))}));
  testing::WaitForBatch(*window);
  QObject::disconnect(watching);
  EXPECT_TRUE(refusedDuringBatch);
  // Only c.kss's 5 records remain, so the new batch replaced the earlier records and the refused
  // drag added none.
  EXPECT_EQ(store->TlmCount, 5);
}

TEST_F(Desktop, KeysStepTheRecordsAndChooseChannels) {
  Write("pass.kss", CaptureOf(30));
  window->OpenFiles({QByteArray::fromStdString(dir.Path("pass.kss"))});
  testing::WaitForBatch(*window);
  window->activateWindow();
  window->Panel()->Value(2)->setFocus();  // a value box keeps no cursor keys for itself
  // The window itself takes the keys if no widget holds focus.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
  QTest::keyClick(target, Qt::Key_Right);
  EXPECT_EQ(Browser()->value(), 2);
  QTest::keyClick(target, Qt::Key_PageDown);
  // PageDown steps ten records: 2 + 10 = 12.
  EXPECT_EQ(Browser()->value(), 12);
  QTest::keyClick(target, Qt::Key_Left);
  EXPECT_EQ(Browser()->value(), 11);
  QTest::keyClick(target, Qt::Key_End);
  EXPECT_EQ(Browser()->value(), 30);
  QTest::keyClick(target, Qt::Key_PageUp);
  // PageUp from 30 goes back ten, to 20.
  EXPECT_EQ(Browser()->value(), 20);
  QTest::keyClick(target, Qt::Key_Home);
  EXPECT_EQ(Browser()->value(), 1);
  EXPECT_EQ(window->findChild<QLineEdit*>("Text2")->text(), "#1 / 30");

  // Alt with a digit chooses that channel and checks its button.
  QTest::keyClick(target, Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(window->SelectedChannel(), 3);
  EXPECT_TRUE(window->Panel()->ChannelButton(3)->isChecked());

  // In the frame log the cursor keys stay with the log.
  window->FrameLogWidget()->setFocus();
  QTest::keyClick(window->FrameLogWidget(), Qt::Key_End);
  QTest::keyClick(window->FrameLogWidget(), Qt::Key_Right);
  // The log took End and Right, so the record is still 1.
  EXPECT_EQ(Browser()->value(), 1);

  // Ctrl+O opens the dialog of "Open KISS File".
  QTest::keyClick(window->FrameLogWidget(), Qt::Key_O, Qt::ControlModifier);
  // The scripted dialog was asked once, with the KISS filter first.
  EXPECT_EQ(dialog.shownFilters.size(), 1);
  EXPECT_EQ(dialog.shownFilters[0][0].description, "KISS Files (*.kss)");
}

TEST_F(Desktop, CtrlQExitsAndAltFOpensTheFileMenu) {
  // The window must be active for Ctrl+Q and Alt+F to reach it.
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  bool exited = false;
  QObject::connect(window->findChild<QAction*>("MenuFileExit"), &QAction::triggered,
                   [&exited] { exited = true; });
  // Only the exit action's trigger is watched, not an application exit.
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(exited);

  QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
  auto* file = window->findChild<QMenu*>("MnuFile");
  EXPECT_TRUE(QTest::qWaitFor([file] { return QApplication::activePopupWidget() == file; }, 2000));
  // Closing the popup keeps it from staying open after the test.
  file->close();
}

TEST_F(Desktop, TheOpenDialogStartsInTheFolderOfTheLastBatchAcrossStarts) {
  Write("pass.kss", CaptureOf(2));
  window->OpenFiles({QByteArray::fromStdString(dir.Path("pass.kss"))});
  testing::WaitForBatch(*window);
  // A new start of the program.
  window.reset();
  // A new window on the same store reads its settings anew, as a fresh start would.
  window = AssembleMainWindow(*store, Services());
  window->findChild<QAction*>("MnuOpenKISSFile")->trigger();
  ASSERT_EQ(dialog.startFolders.size(), 1);
  // The remembered folder is the one holding pass.kss, the temporary root.
  EXPECT_EQ(dialog.startFolders[0], QString::fromStdString(dir.Root().string()));
}

// A window whose program folder, user configuration folder and pictures
// folder are given.
std::unique_ptr<MainWindow> WindowIn(Store& store, const std::string& program,
                                     const std::string& config, const std::string& pictures) {
  // The three folders fill the places of program, user configuration and pictures; no dialog,
  // messages or launcher are given.
  return AssembleMainWindow(store, PlatformServices{nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    QString::fromStdString(program),
                                                    QString::fromStdString(config),
                                                    QString::fromStdString(pictures),
                                                    {},
                                                    {}});
}

TEST(Settings, ConfIniBesideTheProgramFirstThenInTheUsersConfigurationFolder) {
  testing::TempDir program;
  testing::TempDir config;
  testing::TempDir pictures;
  // SCREENSHOT = no hides the snapshot button.
  config.Write("conf.ini", "IMAGE_PATH = /from/config/\nSCREENSHOT = no\n");
  const auto store = std::make_unique<Store>();
  auto window = WindowIn(*store, program.Root(), config.Root(), pictures.Root());
  EXPECT_EQ(window->PictureFolder(), "/from/config/");
  EXPECT_TRUE(window->SnapshotButton()->isHidden());

  // Once a conf.ini also sits beside the program, that file is the one used.
  program.Write("conf.ini", "IMAGE_PATH = /from/program/\n");
  window = WindowIn(*store, program.Root(), config.Root(), pictures.Root());
  EXPECT_EQ(window->PictureFolder(), "/from/program/");
  EXPECT_FALSE(window->SnapshotButton()->isHidden());  // the user's file is not read then
}

// Root may write into /usr/bin, but an installed program keeps its pictures
// out of it; only a portable copy (conf.ini beside it) keeps them there.
TEST(Settings, PicturesGoToTheUsersPicturesFolderUnlessTheProgramIsAPortableCopy) {
  testing::TempDir program;
  testing::TempDir pictures;
  const auto store = std::make_unique<Store>();
  // With no conf.ini beside the program, pictures go to the pictures folder, written with a
  // trailing slash.
  EXPECT_EQ(WindowIn(*store, program.Root(), "/nowhere", pictures.Root())->PictureFolder(),
            pictures.Root().string() + "/");

  program.Write("conf.ini", "SCREENSHOT = yes\n");
  // A conf.ini beside the program with no IMAGE_PATH keeps pictures in the program's own folder.
  EXPECT_EQ(WindowIn(*store, program.Root(), "/nowhere", pictures.Root())->PictureFolder(),
            program.Root().string() + "/");
}

// A new account has no ~/Pictures: the picture goes there all the same, for
// root and for a user without rights beyond the home folder.
TEST(Settings, AMissingPicturesFolderIsCreatedForThePicture) {
  // Runs once as the current user and once as nobody; the home folder and the capture are opened
  // to everyone so that nobody can read the capture and create Pictures.
  for (const bool asNobody : {false, true}) {
    testing::TempDir home;
    testing::TempDir program;
    const std::string pictures = (home.Root() / "Pictures").string();
    const std::string capture = home.Write("pass.kss", CaptureOf(3));
    ::chmod(home.Root().c_str(), 0777);
    ::chmod(capture.c_str(), 0666);
    const auto store = std::make_unique<Store>();
    {
      // The effective user is switched for this block only, so the checks after it run as the
      // test's own user.
      const testing::EffectiveUser nobody(asNobody ? testing::kNobody : ::geteuid());
      // Still being root after the switch means the nobody case cannot be tested here.
      if (asNobody && ::geteuid() == 0) GTEST_SKIP() << "root could not become nobody here";
      testing::RecordingMessages messages;
      testing::RecordingLauncher launcher;
      // Pictures names a folder inside home that does not exist yet, and /nowhere as the
      // configuration folder means no user conf.ini is found.
      const auto window =
          AssembleMainWindow(*store, PlatformServices{nullptr,
                                                      &messages,
                                                      &launcher,
                                                      QString::fromStdString(program.Root()),
                                                      "/nowhere",
                                                      QString::fromStdString(pictures),
                                                      {},
                                                      {}});
      ASSERT_TRUE(window->OpenFiles({QByteArray::fromStdString(capture)}));
      testing::WaitForBatch(*window);
      window->SnapshotButton()->click();
      // No message means the picture was saved, and so its folder was created.
      EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown[0].text.toStdString();
    }
    EXPECT_TRUE(std::filesystem::exists(pictures + "/pass.bmp")) << "as nobody: " << asNobody;
    // The program folder stays empty, so nothing was written beside the program.
    EXPECT_TRUE(std::filesystem::is_empty(program.Root()));
  }
}

}  // namespace
}  // namespace orvinel
