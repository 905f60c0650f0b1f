#pragma once

#include <memory>

#include "command_line.h"
#include "record_check.h"

namespace orvinel::cli {

// The check of a run that asks for one (--check-limits, --extended): the
// limits of --limits, else of the user's limits file where there is one,
// else none. Each wrong line of the file is told. Nothing when the run asks
// for no check or the file given cannot be read, which is told.
struct ToolLimits {
  bool ok = true;
  std::unique_ptr<RecordCheck> check;
};
ToolLimits LoadToolLimits(const Options& options);

}  // namespace orvinel::cli
