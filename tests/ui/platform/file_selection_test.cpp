/*
 * Checks how a list of chosen paths turns into one FileChoice, how BatchFileList orders its
 * entries, and how Qt's real open dialog feeds the window when driven by key events. ChoiceFor
 * turns a single path into itself and several paths into their shared folder followed by
 * NUL-separated names below it. Past a length limit the result is TooMany, and an empty list is
 * Cancelled. RealDialogTest assembles a main window over a fresh Store and records any messages.
 * OpenKissWith queues the user's steps on a zero-delay timer, then triggers the File menu's open
 * action. The typed tests write captures into a temporary folder and expect every typed file in
 * the batch list, in order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "batch_file_list.h"
#include "fake_platform.h"
#include "file_dialog.h"
#include "frames.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"
#include "window_assembly.h"
#include "window_fixture.h"

namespace orvinel {
namespace {

TEST(FileChoiceForm, OneFileIsItsPathSeveralAreFolderAndNames) {
  EXPECT_EQ(ChoiceFor({"/data/a.kss"}).fileName, "/data/a.kss");
  const FileChoice several = ChoiceFor({"/data/a.kss", "/data/b.kss"});
  EXPECT_EQ(several.outcome, FileChoice::Outcome::Chosen);
  // For several files the folder is given once, then each name follows a NUL: "/data", NUL,
  // "a.kss", NUL, "b.kss".
  EXPECT_EQ(several.fileName, QString("/data") + QChar(u'\0') + "a.kss" + QChar(u'\0') + "b.kss");
}

TEST(FileChoiceForm, FilesOfSeveralFoldersLieBelowTheFolderTheyShare) {
  // Names keep the folders below the one they share: /data/x/a.kss and /data/y/b.kss become
  // x/a.kss and y/b.kss after "/data".
  EXPECT_EQ(ChoiceFor({"/data/x/a.kss", "/data/y/b.kss"}).fileName,
            QString("/data") + QChar(u'\0') + "x/a.kss" + QChar(u'\0') + "y/b.kss");
  // When only the root is shared, the folder part is "/" itself and the names carry no leading
  // slash.
  EXPECT_EQ(ChoiceFor({"/a.kss", "/b.kss"}).fileName,
            QString("/") + QChar(u'\0') + "a.kss" + QChar(u'\0') + "b.kss");
  EXPECT_EQ(ChoiceFor({"/d/a.kss", "/e/b.kss"}).fileName,
            QString("/") + QChar(u'\0') + "d/a.kss" + QChar(u'\0') + "e/b.kss");
}

TEST(FileChoiceForm, AChoiceBeyondTheNameRoomIsTooMany) {
  // 5 + 2 x (1 + 1021) = 2049 characters; one less fits.
  const QString name = "/data/" + QString(1017, 'x') + ".kss";
  EXPECT_EQ(ChoiceFor({name, name}).outcome, FileChoice::Outcome::TooMany);
  // One x fewer gives 5 + (1 + 1021) + (1 + 1020) = 2048 characters, still Chosen, so 2048 is the
  // most that fits.
  const QString shorter = "/data/" + QString(1016, 'x') + ".kss";
  EXPECT_EQ(ChoiceFor({name, shorter}).outcome, FileChoice::Outcome::Chosen);
  // No paths at all count as a cancelled dialog, not as an empty choice.
  EXPECT_EQ(ChoiceFor({}).outcome, FileChoice::Outcome::Cancelled);
}

TEST(BatchOrder, CaseIgnoredCharacterByCharacterTiesByExactText) {
  BatchFileList list;
  for (const char* name : {"pass2.kss", "b.kss", "pass10.kss", "B.kss", "A.kss"})
    list.AddSorted(name);
  QStringList order;
  for (int k = 0; k < list.Count(); ++k) order << list.Entry(k);
  // Comparing character by character puts "pass10" before "pass2", since '1' sorts before '2'.
  // "B.kss" and "b.kss" are equal when case is ignored, so the exact text decides and 'B' comes
  // first.
  EXPECT_EQ(order, (QStringList{"A.kss", "B.kss", "b.kss", "pass10.kss", "pass2.kss"}));
}

// The window with Qt's real open dialog, driven by key events as a user would.
class RealDialogTest : public ::testing::Test {
 protected:
  RealDialogTest() { window->show(); }

  QString Folder() const { return QString::fromStdString(dir.Root().string()); }

  // Runs `user` once the dialog is up, then opens it from the File menu.
  void OpenKissWith(std::function<void(QFileDialog&)> user) {
    // A zero-delay timer fires only once an event loop runs, here the one the modal dialog starts
    // after trigger(), so the active modal widget should be the file dialog.
    QTimer::singleShot(0, window.get(), [user] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      user(*dialog);
      // A dialog still open after the user's steps is rejected, so the modal loop ends and the
      // test cannot hang.
      if (dialog->isVisible()) dialog->reject();
    });
    window->findChild<QAction*>("MnuOpenKISSFile")->trigger();
    testing::WaitForBatch(*window);
  }

  static void Type(QFileDialog& dialog, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    // The user types where the dialog puts the focus: its file-name field.
    QApplication::setActiveWindow(&dialog);
    // Focus can arrive after setActiveWindow returns; waiting up to 5000 ms keeps the key clicks
    // from going to another widget.
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000));
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // The names the dialog lists in its folder, once the folder has been read.
  static QStringList Listed(QFileDialog& dialog, int expected) {
    auto* view = dialog.findChild<QListView*>("listView");
    QStringList names;
    (void)QTest::qWaitFor(
        [&] {
          names.clear();
          const QModelIndex root = view->rootIndex();
          for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
          return names.size() == expected;
        },
        5000);
    // The rows are sorted so the checks do not depend on the order in which the dialog lists them.
    names.sort();
    return names;
  }

  QStringList BatchFiles() const { return testing::EntriesOf(window->FileList()); }

  testing::TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  testing::RecordingMessages messages;
  std::unique_ptr<MainWindow> window =
      AssembleMainWindow(*store, PlatformServices{nullptr, &messages, nullptr, {}, {}, {}, {}, {}});
};

struct TypedCase {
  const char* name;
  QStringList files;
  bool fullPaths;  // else the bare names, typed after moving to the folder
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) {
  return out << c.name;
}

class TypedNames : public RealDialogTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNames, EveryTypedNameIsRead) {
  QStringList expected;
  int records = 0;
  for (const QString& file : GetParam().files) {
    // File k, counted from 1, holds a capture of k records, so three files hold 1, 2 and 3.
    dir.Write(file.toStdString(), testing::CaptureOf(++records));
    expected << Folder() + "/" + file;
  }
  OpenKissWith([&](QFileDialog& dialog) {
    QString typed;
    if (!GetParam().fullPaths) Type(dialog, Folder());  // Return on a folder opens it
    for (const QString& file : GetParam().files)
      typed += '"' + (GetParam().fullPaths ? Folder() + "/" + file : file) + "\" ";
    Type(dialog, typed);
  });
  EXPECT_EQ(BatchFiles(), expected);
  // Records add up to 1 + 2 + … + n = n(n+1)/2: 6 for the three-file cases, 3 for the two-file
  // ones.
  EXPECT_EQ(store->TlmCount, records * (records + 1) / 2);
  EXPECT_TRUE(messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedNames,
    ::testing::Values(TypedCase{"FullPaths", {"f000.kss", "f001.kss", "f002.kss"}, true},
                      TypedCase{"FullPathsOk", {"ok1.kss", "ok2.kss"}, true},
                      TypedCase{"BareNames", {"f000.kss", "f001.kss", "f002.kss"}, false},
                      TypedCase{"BareNamesOk", {"ok1.kss", "ok2.kss"}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RealDialogTest, FiltersMatchInAnyCaseAndAllFilesShowsNamesWithoutADot) {
  // Two names end in the KISS extension in different cases, one is text, and one has no dot at
  // all.
  for (const char* name : {"pass.kss", "LOUD.KSS", "notes.txt", "pass12"}) dir.Write(name, "");
  QStringList kissFiles;
  QStringList allFiles;
  OpenKissWith([&](QFileDialog& dialog) {
    Type(dialog, Folder());
    // The KISS filter lists both .kss files whatever their case, so two rows are expected before
    // switching filters.
    kissFiles = Listed(dialog, 2);
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Down);  // "All Files (*.*)"
    // After the switch all four names are listed, including pass12, which has no dot.
    allFiles = Listed(dialog, 4);
  });
  EXPECT_EQ(kissFiles, (QStringList{"LOUD.KSS", "pass.kss"}));
  EXPECT_EQ(allFiles, (QStringList{"LOUD.KSS", "notes.txt", "pass.kss", "pass12"}));
}

}  // namespace
}  // namespace orvinel
