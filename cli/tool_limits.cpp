/*
 * Loads the limits a run's check uses and builds the record check from them, telling each problem
 * on standard error.
 */
#include "tool_limits.h"

#include <cstdio>

namespace orvinel::cli {

ToolLimits LoadToolLimits(const Options& options) {
  ToolLimits loaded;
  // A run that asks for no check gets ok true and a null check, and no file is opened.
  if (!options.checkLimits && !options.extended) return loaded;
  // A file named must be there; the user's own may not be.
  const std::string path = options.limits.empty() ? DefaultLimitsPath() : options.limits;
  Result<LimitsReading> read =
      options.limits.empty() ? ReadUserLimits() : ReadLimitsFile(options.limits);
  // An unreadable file gives ok false and no check, while problems inside a readable file are only
  // told and the check is still built.
  if (!read.ok()) {
    std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), read.failure()->c_str());
    loaded.ok = false;
    return loaded;
  }
  for (const std::string& problem : read.value().problems)
    std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), problem.c_str());
  loaded.check = std::make_unique<RecordCheck>(std::move(read.value().limits));
  return loaded;
}

}  // namespace orvinel::cli
