#pragma once

#include <string>
#include <string_view>

namespace orvinel {

// The part of a path after its last separator; "/" and "\" both count, so
// paths of either kind come out right.
std::string_view FileNamePart(std::string_view path);

// The path with the extension of its file name (from the last "." of the
// part after the last separator) replaced; a name without "." gets one.
// Folders keep their dots.
std::string WithExtension(std::string_view path, std::string_view extension);

}  // namespace orvinel
