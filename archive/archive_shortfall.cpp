/*
 * Words the messages that a run or a pass shows about an archive that could not take its records,
 * with the right singular or plural for each count.
 */
#include "archive_shortfall.h"

namespace orvinel {
namespace {

std::string Records(std::int64_t count) {
  // Only a count of exactly 1 is singular: 0 gives "0 records".
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

std::string ArchiveShortfallText(const std::string& failure, const AddCounts& committed,
                                 std::optional<std::int64_t> notArchived) {
  // With 1 added and 0 already there, this reads "…. 1 record was added to the archive before that
  // (0 were already there); ".
  std::string text =
      failure + ". " + Records(committed.added) + (committed.added == 1 ? " was" : " were") +
      " added to the archive before that (" + std::to_string(committed.alreadyThere) +
      (committed.alreadyThere == 1 ? " was" : " were") + " already there); ";
  text += notArchived ? Records(*notArchived) + " did not reach it"
                      : "the rest of the input was not archived";
  return text +
         ". Read the files again once the archive can be written: records it already holds are "
         "not added twice.";
}

std::string ArchiveHeldText(const std::string& failure) {
  return failure + "; the records are held until it can be written";
}

std::string ArchiveResumedText(const std::string& archive) {
  return archive + " can be written again; the records held are archived";
}

std::string ArchiveHoldFullText(const std::string& archive) {
  return archive + ": no more records can be held; later ones are in the recording only";
}

}  // namespace orvinel
