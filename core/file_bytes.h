#pragma once

#include <string>

namespace orvinel {

struct FileBytes {
  std::string bytes;
  std::string failure;  // why the file could not be read; empty on success
};

// The whole file in one piece; the file is closed again before this returns.
FileBytes ReadWholeFile(const std::string& path);

}  // namespace orvinel
