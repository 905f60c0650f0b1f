#pragma once

#include <string>

namespace orvinel {

// Why a file that another process cut short while it was read gave fewer bytes.
inline constexpr char kBecameShorter[] = "ended early: the file became shorter while it was read";

struct FileBytes {
  std::string bytes;
  std::string failure;  // why the file could not be read; empty on success
};

// The whole of a regular file in one piece; the file is closed again before
// this returns. Pipes, devices and files larger than the machine's memory are
// refused with a reason instead of blocking or exhausting memory.
FileBytes ReadWholeFile(const std::string& path);

}  // namespace orvinel
