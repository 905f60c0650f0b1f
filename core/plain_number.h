#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "decimal_powers.h"
#include "number_text.h"

namespace orvinel {

// The first step of reading a number, inline for the decoder: most fields
// of a beacon are plain numbers, and a call per field costs more than the
// reading.

inline bool IsNumberDigit(char c) {
  return c >= '0' && c <= '9';
}

// Blanks, tabs and line feeds, which a number may hold anywhere.
inline bool IsNumberBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

inline bool IsExponentMark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Keeps the text of a number just read when it is already the value's own
// text (no "+", no leading zero, no trailing zero after the point, no lone
// point, at least 0.0001), so it can be copied out as it stands.
inline void KeepTextIfOwn(std::string_view number, std::size_t pointAt, SourceDecimal& source) {
  const std::size_t sign = number[0] == '-' ? 1 : 0;
  const std::size_t wholeDigits = pointAt - sign;
  if (source.digits == 0 || number[0] == '+' || wholeDigits == 0) return;
  if (wholeDigits > 1 && number[sign] == '0') return;
  if (pointAt < number.size() && (pointAt + 1 == number.size() || number.back() == '0')) return;
  if (source.decimals > 4 && source.digits < IntegerPowerOfTen(source.decimals - 4)) return;
  std::memcpy(source.text, number.data(), number.size());
  source.textLength = static_cast<std::uint8_t>(number.size());
  source.pointAt = static_cast<std::uint8_t>(pointAt);
}

// The plainest case, with the least work: a sign, digits, a point and
// digits, 15 digits at most, ended by anything that cannot continue a
// number. False for anything else, which LeadingNumber reads.
inline bool ReadPlainNumber(std::string_view text, SourceDecimal& source) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* const firstDigit = p;
  std::uint64_t mantissa = 0;
  for (; p < end && IsNumberDigit(*p); ++p)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  const char* const point = p;
  if (p < end && *p == '.')
    for (++p; p < end && IsNumberDigit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  const int decimals = point < p ? static_cast<int>(p - point - 1) : 0;
  const auto digitCount = static_cast<int>(point - firstDigit) + decimals;
  if (digitCount == 0 || digitCount > 15) return false;
  if (p < end && (IsNumberBlank(*p) || *p == '.' || IsExponentMark(*p))) return false;
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= kPowersOfTen[decimals];
  // Field by field: a whole new struct would be built and copied on the stack.
  source.of = negative ? -value : value;
  source.digits = mantissa;
  source.decimals = decimals;
  source.textLength = 0;
  KeepTextIfOwn({begin, static_cast<std::size_t>(p - begin)},
                static_cast<std::size_t>(point - begin), source);
  return true;
}

// The rest of LeadingNumber, for a text ReadPlainNumber refused.
std::optional<double> LeadingNumberNotPlain(std::string_view text, SourceDecimal& source);

}  // namespace orvinel
