#pragma once

#include <optional>
#include <string>

#include "command_line.h"

namespace orvinel::cli {

// A run that would write one of its files over another of them (the table
// over an input, the archive or the recording; the recording into the
// archive) is refused before anything is opened or made. What to tell, or
// none. A server archive is no file and meets none of them.
std::optional<std::string> CollidingFiles(const Options& options);

}  // namespace orvinel::cli
