#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace orvinel {

// The decimal a number was read from, digits × 10^-decimals, when it has at
// most 15 significant digits. The value `of` is the double nearest to it
// (or within two units of its last place, after a scaling), so the value's
// 15-digit text is that decimal and can be written from these digits
// without working them out of the double again; where the text read was
// already in that form, it is kept to be copied out as it stands.
struct SourceDecimal {
  double of = std::numeric_limits<double>::quiet_NaN();  // NaN: none known
  std::uint64_t digits = 0;
  int decimals = 0;
  std::uint8_t textLength = 0;  // 0: no text kept
  std::uint8_t pointAt = 0;     // where the "." stands in it; textLength when none
  char text[22] = {};
};

// The number at the start of a text: blanks, tabs and line feeds anywhere are
// ignored, "." is always the decimal point, "&H" and "&O" read base 16 and 8,
// E or D start an exponent. 0 when the text does not start with a number;
// nothing when the number lies beyond the range of a double.
std::optional<double> LeadingNumber(std::string_view text);
// The same, and where the text held a plain decimal, that decimal.
std::optional<double> LeadingNumber(std::string_view text, SourceDecimal& source);
// The exponent of a scale that is a power of ten (1 to 10^18); -1 for any
// other scale.
constexpr int PowerOfTen(double scale) {
  double power = 1;
  for (int exponent = 0; exponent <= 18; ++exponent, power *= 10)
    if (power == scale) return exponent;
  return -1;
}
// Makes source the decimal of its value multiplied by 10^power (scaled);
// none when the power is -1.
void ScaleSource(SourceDecimal& source, int power, double scaled);

// A value for display: at most 15 significant digits, trailing zeros dropped,
// exponent form only for very large and very small magnitudes, and the given
// decimal separator. Locale-free otherwise.
std::string NumberText(double value, char decimalSeparator);

// The same text written to out, which holds kNumberTextRoom characters;
// gives its length.
inline constexpr std::size_t kNumberTextRoom = 32;
std::size_t FormatNumberText(double value, char decimalSeparator, char* out);
// The same text, written from the source's digits when the value is the one
// they were read as (the text read copied whole where it is the value's own,
// inline as that is most numbers of a capture).
std::size_t FormatNumberTextFromDigits(double value, const SourceDecimal& source,
                                       char decimalSeparator, char* out);
inline std::size_t FormatNumberText(double value, const SourceDecimal& source,
                                    char decimalSeparator, char* out) {
  if (value != 0 && value == source.of && source.textLength > 0) {
    std::memcpy(out, source.text, sizeof source.text);
    if (source.pointAt < source.textLength) out[source.pointAt] = decimalSeparator;
    return source.textLength;
  }
  return FormatNumberTextFromDigits(value, source, decimalSeparator, out);
}

}  // namespace orvinel
