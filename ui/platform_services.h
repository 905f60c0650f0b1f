#pragma once

#include "file_dialog.h"
#include "messages.h"

namespace orvinel {

// The outside pieces the window talks to, so tests can put fakes in.
struct PlatformServices {
  FileDialog* dialog = nullptr;
  Messages* messages = nullptr;

  // The real ones, living as long as the program.
  static PlatformServices Qt();
};

}  // namespace orvinel
