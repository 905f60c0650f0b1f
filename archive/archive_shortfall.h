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

}  // namespace orvinel
