#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive.h"

namespace orvinel {

// What a run tells when the archive could not take all it was given: why,
// how many records it committed before that, how many did not reach it (none
// given: the rest of the input was not read into it), and what to do. The
// window and the tool say the same words.
std::string ArchiveShortfallText(const std::string& failure, const AddCounts& committed,
                                 std::optional<std::int64_t> notArchived);

// What a pass tells while its archive cannot be written, once it can again,
// and once it holds as many records as it may; `archive` as Archive::Name.
std::string ArchiveHeldText(const std::string& failure);
std::string ArchiveResumedText(const std::string& archive);
std::string ArchiveHoldFullText(const std::string& archive);

}  // namespace orvinel
