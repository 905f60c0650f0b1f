/*
 * Streams the beacons the filter chooses into the output, counting each one and stopping at the
 * first write failure.
 */
#include "archive_export.h"

namespace orvinel {
namespace {

constexpr std::int64_t kRecordsBetweenAsks = 1024;

}  // namespace

ArchiveExported ExportArchive(Archive& archive, const BeaconFilter& filter, RecordOutput& output,
                              const std::function<bool()>& goOn) {
  ArchiveExported exported;
  exported.read = archive.ReadBeacons(filter, [&](const ArchivedBeacon& beacon) {
    exported.written = output.WriteArchived(beacon, archive.Name());
    ++exported.records;
    // goOn is asked only at every 1024th record, for example after records 1024 and 2048.
    return !exported.written && (exported.records % kRecordsBetweenAsks != 0 || goOn());
  });
  return exported;
}

}  // namespace orvinel
