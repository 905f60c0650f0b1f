#pragma once

#include <string>

namespace orvinel {

struct FileBytes {
  std::string bytes;
  std::string failure;  // why the file could not be read; empty on success
};

// The whole of a regular file in one piece; the file is closed again before
// this returns. Pipes, devices and files larger than the machine's memory are
// refused with a reason instead of blocking or exhausting memory.
FileBytes ReadWholeFile(const std::string& path);

}  // namespace orvinel
