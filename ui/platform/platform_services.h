#pragma once

#include "file_dialog.h"
#include "messages.h"
#include "monotonic_clock.h"
#include "notifier.h"
#include "process_launcher.h"

namespace orvinel {

// The outside pieces the window talks to, so tests can put fakes in.
struct PlatformServices {
  FileDialog* dialog = nullptr;
  Messages* messages = nullptr;
  ProcessLauncher* launcher = nullptr;
  QString programFolder;     // where the program file, conf.ini and the converter lie
  QString userConfigFolder;  // conf.ini when the program's folder has none
  QString picturesFolder;    // pictures go here when the program's folder is not writable
  QString documentsFolder;   // live recordings go into its folder "orvinel"
  MonotonicClock clock;      // what times a batch's progress
  Notifier* notifier = nullptr;

  // The real ones, living as long as the program.
  static PlatformServices Qt();
  // These services with the real ones wherever none was given.
  PlatformServices Completed() const;
};

}  // namespace orvinel
