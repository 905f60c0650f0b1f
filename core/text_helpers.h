#pragma once

#include <string>
#include <string_view>

namespace orvinel {

// The text with every occurrence of a non-empty `from`, scanned left to
// right and never rescanned, replaced by `to`; case counts. Written into
// target, whose buffer is kept.
void AssignReplaced(std::string& target, std::string_view text, std::string_view from,
                    std::string_view to);

// The text with every occurrence of a non-empty `what` removed; written to
// out (room for text.size() characters) where that takes a copy, else a part
// of the text itself.
std::string_view RemoveAll(std::string_view text, std::string_view what, char* out);

}  // namespace orvinel
