#pragma once

#include <memory>

#include "main_window.h"

namespace orvinel {

// The program's window put together: the window shows; the archive keeper,
// the live connection and the commands are made here and wired to its
// menus, buttons and status line.
std::unique_ptr<MainWindow> AssembleMainWindow(Store& store,
                                               PlatformServices services = PlatformServices::Qt());

}  // namespace orvinel
