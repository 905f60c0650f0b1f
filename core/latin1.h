#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvinel {

// The records keep the frames' bytes one to one (ISO 8859-1); databases and
// people read UTF-8.
std::string Latin1ToUtf8(std::string_view text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);
// Back to the bytes: none where the text holds a character beyond U+00FF or
// is not UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text);

}  // namespace orvinel
