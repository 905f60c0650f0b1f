/*
 * Handles the archive for the command-line tool: it opens an archive with any failure printed to
 * standard error, picks the station name, sets up the writer a run adds records through, reports
 * add counts, and writes an archive's records out for --from-archive. WriteFromArchive builds a
 * BeaconFilter from the parsed selection, starts a RecordOutput, and passes both to ExportArchive.
 * A read failure, a write failure or a failing Finish abandons the output and returns 1, so an
 * error leaves no finished output behind.
 */
#include "archive_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "archive_export.h"
#include "conversion.h"
#include "frame_decoder.h"
#include "record_output.h"
#include "text_helpers.h"
#include "time_bound.h"

namespace orvinel::cli {
namespace {

// Milliseconds since the Unix epoch on the system clock; this is the moment that relative bounds
// such as 24h or 30d count back from.
std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Returns null after printing the failure, so callers only test the pointer.
std::unique_ptr<Archive> OpenToolArchive(const std::string& location, ArchiveAccess access) {
  Result<std::unique_ptr<Archive>> opened = OpenArchive(location, access);
  if (!opened.ok()) {
    std::fprintf(stderr, "orvinel-export: %s\n", opened.failure()->c_str());
    return nullptr;
  }
  // A non-empty BroughtUp text is printed with the archive's name, but the archive is still
  // returned and the run goes on.
  if (!opened.value()->BroughtUp().empty())
    std::fprintf(stderr, "orvinel-export: %s: %s\n", opened.value()->Name().c_str(),
                 opened.value()->BroughtUp().c_str());
  return std::move(opened.value());
}

std::string StationName(const Options& options) {
  if (!options.station.empty()) return options.station;
  // The buffer is zero-filled and gethostname gets one byte less than its size, so the name stays
  // terminated even if it is cut short. A failure or an empty name gives "unknown".
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "unknown";
  return host;
}

bool OpenRunArchive(const Options& options, std::size_t holdLimit, RunArchive& run) {
  // Without --archive this succeeds and leaves run empty, so the writer stays null.
  if (options.archive.empty()) return true;
  run.archive = OpenToolArchive(options.archive, ArchiveAccess::Write);
  if (!run.archive) return false;
  run.writer = std::make_unique<ArchiveWriter>(*run.archive, StationName(options), holdLimit);
  return true;
}

void ReportArchiveCounts(const Archive& archive, const AddCounts& counts) {
  std::fprintf(
      stderr, "orvinel-export: %s: %lld %s added, %lld %s already there\n", archive.Name().c_str(),
      static_cast<long long>(counts.added), counts.added == 1 ? "record" : "records",
      static_cast<long long>(counts.alreadyThere), counts.alreadyThere == 1 ? "was" : "were");
}

int WriteFromArchive(const Options& options, char decimalSeparator, RecordCheck* check) {
  const ArchiveReading& reading = *options.fromArchive;
  const std::unique_ptr<Archive> archive = OpenToolArchive(reading.archive, ArchiveAccess::Read);
  if (!archive) return 1;
  BeaconFilter filter;
  if (reading.satellite) {
    // The archive keeps the satellite under the name its records carry.
    std::string kept;
    // When the given name differs from the one filtered on, the user is told whose records are
    // written, unless --quiet is set.
    AssignReplaced(kept, *reading.satellite, kFramesSatelliteName, kKeptSatelliteName);
    if (kept != *reading.satellite && !options.quiet)
      std::fprintf(stderr, "orvinel-export: %s is kept as %s; the records of %s are written\n",
                   reading.satellite->c_str(), kept.c_str(), kept.c_str());
    filter.satellite = kept;
  }
  // One moment serves both bounds, so --since=30d and --until=24h count back from the same
  // instant.
  const std::int64_t now = NowMilliseconds();
  if (!reading.since.empty()) filter.since = ParseTimeBound(reading.since, now);
  if (!reading.until.empty()) filter.until = ParseTimeBound(reading.until, now);

  RecordOutput output(OutputOf(options, decimalSeparator), check);
  if (const Failure failure = output.Begin()) {
    ReportFailure(output.Name(), *failure);
    return 1;
  }
  // The records go straight into output. The callback always answers true.
  const ArchiveExported exported = ExportArchive(*archive, filter, output, [] { return true; });
  const std::int64_t records = exported.records;
  // A read failure is checked first and wins over any write failure. The output is abandoned, not
  // finished.
  if (exported.read) {
    std::fprintf(stderr, "orvinel-export: %s\n", exported.read->c_str());
    output.Abandon();
    return 1;
  }
  // A write failure from the export skips Finish. Otherwise Finish's own failure is the one
  // reported.
  Failure written = exported.written;
  if (!written) written = output.Finish();
  if (written) {
    ReportFailure(output.Name(), *written);
    output.Abandon();
    return 1;
  }
  if (!options.quiet)
    std::fprintf(stderr, "orvinel-export: %lld %s %s\n", static_cast<long long>(records),
                 records == 1 ? "record" : "records", options.checkLimits ? "checked" : "written");
  // Status kRedCrossedStatus when the output saw a red limit crossed, otherwise 0.
  return output.RedCrossed() ? kRedCrossedStatus : 0;
}

}  // namespace orvinel::cli
