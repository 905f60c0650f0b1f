#pragma once

#include <string_view>

namespace orvinel {

// The reading order of a batch for paths in UTF-8: alphabetical with the
// case of letters ignored, character by character ("pass10" before
// "pass2"), ties broken by the exact text. Case is folded for the letters of
// ISO 8859-1 (so "ä" and "Ä" are one letter); other letters compare exactly.
bool FileOrderBefore(std::string_view first, std::string_view second);

}  // namespace orvinel
