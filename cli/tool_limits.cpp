#include "tool_limits.h"

#include <sys/stat.h>

#include <cstdio>

namespace orvinel::cli {

ToolLimits LoadToolLimits(const Options& options) {
  ToolLimits loaded;
  if (!options.checkLimits && !options.extended) return loaded;
  std::string path = options.limits;
  struct stat status {};
  if (path.empty() && ::stat(DefaultLimitsPath().c_str(), &status) == 0) path = DefaultLimitsPath();
  Limits limits;
  if (!path.empty()) {
    Result<LimitsReading> read = ReadLimitsFile(path);
    if (!read.ok()) {
      std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), read.failure()->c_str());
      loaded.ok = false;
      return loaded;
    }
    for (const std::string& problem : read.value().problems)
      std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), problem.c_str());
    limits = std::move(read.value().limits);
  }
  loaded.check = std::make_unique<RecordCheck>(std::move(limits));
  return loaded;
}

}  // namespace orvinel::cli
