#pragma once

#include <cstdint>
#include <functional>

#include "archive.h"
#include "record_output.h"

namespace orvinel {

struct ArchiveExported {
  std::int64_t records = 0;
  Failure read;     // why the archive could not be read to the end
  Failure written;  // why the output could not be written
};

// The archive's beacons the filter chooses, in time order, to an output
// begun by the caller, which finishes or abandons it. `goOn` is asked now
// and then: false ends the writing, unfinished.
ArchiveExported ExportArchive(Archive& archive, const BeaconFilter& filter, RecordOutput& output,
                              const std::function<bool()>& goOn);

}  // namespace orvinel
