#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvinel {

// The number at the start of a text: blanks, tabs and line feeds anywhere are
// ignored, "." is always the decimal point, "&H" and "&O" read base 16 and 8,
// E or D start an exponent. 0 when the text does not start with a number;
// nothing when the number lies beyond the range of a double.
std::optional<double> LeadingNumber(std::string_view text);

// A value for display: at most 15 significant digits, trailing zeros dropped,
// exponent form only for very large and very small magnitudes, and the given
// decimal separator. Locale-free otherwise.
std::string NumberText(double value, char decimalSeparator);

// The same text written to out, which holds kNumberTextRoom characters;
// gives its length.
inline constexpr std::size_t kNumberTextRoom = 32;
std::size_t FormatNumberText(double value, char decimalSeparator, char* out);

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
