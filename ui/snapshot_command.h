#pragma once

#include <QImage>
#include <string>

#include "messages.h"
#include "process_launcher.h"
#include "store.h"

namespace orvinel {

class MainWindow;

// The "S" button: the window's picture as a bitmap named after the input
// file under ImagePath, then the outside converter turns it into a PNG; where
// there is no converter, the program writes the PNG itself.
class SnapshotCommand {
 public:
  SnapshotCommand(Store& store, MainWindow& window, Messages& messages, ProcessLauncher& launcher);
  void SaveSnapshot();
  // The folder pictures go to when conf.ini names none (the user's pictures
  // folder): made when it is missing, where a folder the user named is not.
  void SetDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }

 private:
  void SavePng(const std::string& bitmap, const QImage& shot);

  Store& store_;
  MainWindow& window_;
  Messages& messages_;
  ProcessLauncher& launcher_;
  std::string defaultFolder_;
};

}  // namespace orvinel
