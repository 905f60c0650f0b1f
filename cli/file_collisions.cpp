/*
 * Checks, before anything is opened, whether the table output, the live capture file, the inputs
 * and the archive name the same file, and returns the first clash as a message. The archive
 * compared is the one read with --from-archive, otherwise the one written to.
 */
#include "file_collisions.h"

#include "archive.h"
#include "output_file.h"

namespace orvinel::cli {
namespace {

// An empty archive and a server location never match, so only a local archive file is compared.
bool SameArchiveFile(const std::string& path, const std::string& archive) {
  return !archive.empty() && !IsServerLocation(archive) && SameFile(path, archive);
}

}  // namespace

std::optional<std::string> CollidingFiles(const Options& options) {
  const std::string archive = options.fromArchive ? options.fromArchive->archive : options.archive;
  const std::string& output = options.output;
  if (!output.empty() && output != "-") {
    for (const InputFile& file : options.files)
      if (SameFile(output, file.path)) return output + " is an input file; it is not replaced";
    if (SameArchiveFile(output, archive)) return output + " is the archive; it is not replaced";
    if (options.live && SameFile(output, options.live->record))
      return output + " is the capture file; it is not replaced";
  }
  if (options.live && SameArchiveFile(options.live->record, archive))
    return options.live->record + " is the archive; the frames received are not recorded into it";
  return std::nullopt;
}

}  // namespace orvinel::cli
