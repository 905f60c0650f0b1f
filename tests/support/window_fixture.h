#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTest>
#include <memory>
#include <string>

#include "batch_reader.h"
#include "capture_file.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"
#include "user_settings.h"
#include "window_assembly.h"

namespace orvinel::testing {

// The entries of a batch's file list, as its text shows them.
inline QStringList EntriesOf(const BatchFileList& files) {
  QStringList entries;
  for (int k = 0; k < files.Count(); ++k) entries << files.Entry(k);
  return entries;
}

// Archiving off before the window starts: for tests of what a batch shows,
// which the archive's word at the end of its run, coming from its own
// thread, would overwrite at any moment.
struct ArchiveOff {
  ArchiveOff() {
    ArchiveSettings settings = RememberedArchive();
    settings.keep = false;
    RememberArchive(settings);
  }
};

// Until the batch being read (on its own thread) has ended and the window
// has shown its end.
inline void WaitForBatch(const MainWindow& window) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.BatchRunning(); }, 60000));
}

// Reads a capture through a batch's reader on the test's own thread, its
// blocks handed to the window as a batch hands them, after the records the
// table already holds.
inline ReadOutcome ReadIntoWindow(Store& store, MainWindow& window, const std::string& path) {
  struct ToWindow : BatchListener {
    Store& store;
    MainWindow& window;
    ReadOutcome outcome;
    ToWindow(Store& s, MainWindow& w) : store(s), window(w) {}
    void FileStarting(int, const std::string&) override { window.ShowHourglass(); }
    void BlockRead(ReadBlock block) override {
      StoreBlock(store, block);
      window.AppendLog(block.log);
    }
    void FileRead(int, const ReadOutcome& read, std::optional<std::uint64_t>) override {
      outcome = read;
    }
  } toWindow(store, window);
  const std::atomic<bool> goOn{false};
  BatchReader reader({{path, CaptureKind::Kiss}}, window.ReceptionTime());
  reader.Run(toWindow, goOn);
  window.SetReceptionTime(reader.RxTime());
  window.LoadFinished();
  return toWindow.outcome;
}

// A fresh store and main window per test, under an English locale unless the
// test sets another one.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~WindowTest() override { QLocale::setDefault(QLocale::c()); }

  void SetUp() override {
    // Each test starts as the program does the first time: nothing remembered.
    QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel")).clear();
    window = AssembleMainWindow(*store);
    window->show();
    QApplication::processEvents();
  }

  ReadOutcome Load(const std::string& name, const std::string& bytes) {
    store->CurrentFile = dir.Write(name, bytes);
    return ReadIntoWindow(*store, *window, store->CurrentFile);
  }

  template <typename T>
  T* Find(const char* name) const {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  QString Counter() const { return Find<QLineEdit>("Text2")->text(); }

  TempDir dir;
  std::unique_ptr<Store> store = std::make_unique<Store>();
  std::unique_ptr<MainWindow> window;
};

}  // namespace orvinel::testing
