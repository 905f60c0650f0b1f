#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "temp_dir.h"

namespace orvinel::testing {

// A copy of a program that any user can run. A test that runs a program as
// an unprivileged user cannot run it where it was built when the checkout
// lies in a folder only its owner may enter (root's home, /root). One copy
// per program for the whole test run.
inline std::string ReachableCopy(const std::string& program) {
  static const TempDir place;
  static std::map<std::string, std::string> copies;
  if (const auto found = copies.find(program); found != copies.end()) return found->second;
  ::chmod(place.Root().c_str(), 0755);
  const std::string copy = place.Path(std::filesystem::path(program).filename().string());
  std::error_code failed;
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing,
                             failed);
  ::chmod(copy.c_str(), 0755);
  return copies[program] = failed ? program : copy;
}

}  // namespace orvinel::testing
