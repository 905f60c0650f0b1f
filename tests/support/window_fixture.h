#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <memory>
#include <string>

#include "capture_file.h"
#include "main_window.h"
#include "qt_print.h"
#include "temp_dir.h"

namespace orvinel::testing {

// The entries of a batch's file list, as its text shows them.
inline QStringList EntriesOf(const BatchFileList& files) {
  QStringList entries;
  for (int k = 0; k < files.Count(); ++k) entries << files.Entry(k);
  return entries;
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
    window = std::make_unique<MainWindow>(*store);
    window->show();
    QApplication::processEvents();
  }

  // Reads a capture straight through the reader, as one file of a batch does.
  ReadOutcome Load(const std::string& name, const std::string& bytes) {
    store->CurrentFile = dir.Write(name, bytes);
    return ReadCaptureFile(store->CurrentFile, CaptureKind::Kiss, window->Decoder(), *window,
                           InputAccess::RegularFiles);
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
