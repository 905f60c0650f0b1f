#pragma once

#include <QImage>
#include <string>

#include "command_views.h"
#include "messages.h"
#include "process_launcher.h"
#include "store.h"

namespace orvinel {

// The "S" button: the window's picture as a bitmap named after the input
// file in the picture folder, then the outside converter turns it into a PNG; where
// there is no converter, the program writes the PNG itself.
class SnapshotCommand {
 public:
  SnapshotCommand(Store& store, SnapshotView& window, Messages& messages,
                  ProcessLauncher& launcher);
  void SaveSnapshot();
  // The folder pictures go to when conf.ini names none (the user's pictures
  // folder): made when it is missing, where a folder the user named is not.
  void SetDefaultFolder(std::string folder) {
    defaultFolder_ = folder;
    folder_ = std::move(folder);
  }
  // The folder conf.ini names (IMAGE_PATH), as the system's bytes, ending in "/".
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }

 private:
  void SavePng(const std::string& bitmap, const QImage& shot);

  Store& store_;
  SnapshotView& window_;
  Messages& messages_;
  ProcessLauncher& launcher_;
  std::string folder_;
  std::string defaultFolder_;
};

}  // namespace orvinel
