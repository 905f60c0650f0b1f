#pragma once

#include <memory>
#include <string>

#include "archive.h"
#include "archive_writer.h"
#include "command_line.h"
#include "record_check.h"

namespace orvinel::cli {

// The archive a run names, opened; the failure is told on standard error.
// Reading never makes or changes an archive: a missing file is an error then.
std::unique_ptr<Archive> OpenToolArchive(const std::string& location, ArchiveAccess access);

// The station --station names, else this computer's host name.
std::string StationName(const Options& options);

// With --archive alone no table is written; what --check-limits finds always is.
inline bool WritesTable(const Options& options) {
  return options.archive.empty() || !options.output.empty() || options.checkLimits;
}

// The archive --archive names and the writer a run adds to it with (none
// without --archive); `holdLimit` as ArchiveWriter takes it. False when the
// archive cannot be opened, which is told.
struct RunArchive {
  std::unique_ptr<Archive> archive;
  std::unique_ptr<ArchiveWriter> writer;
};
bool OpenRunArchive(const Options& options, std::size_t holdLimit, RunArchive& run);

// "orvinel-export: ARCHIVE: N records added, M were already there"
void ReportArchiveCounts(const Archive& archive, const AddCounts& counts);

// --from-archive: the archive's records as a table or JSON lines.
int WriteFromArchive(const Options& options, char decimalSeparator, RecordCheck* check);

}  // namespace orvinel::cli
