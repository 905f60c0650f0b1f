#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "decimal_powers.h"

namespace orvinel {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of n backwards, from end on; at least `minimum`
// digits, zeros in front. Gives the new start.
char* DigitsBackwards(std::uint64_t n, int minimum, char* end) {
  char* at = end;
  while (n >= 100) {
    const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    *--at = kDigitPairs[pair + 1];
    *--at = kDigitPairs[pair];
  }
  if (n >= 10) {
    *--at = kDigitPairs[n * 2 + 1];
    *--at = kDigitPairs[n * 2];
  } else {
    *--at = static_cast<char>('0' + n);
  }
  while (end - at < minimum) *--at = '0';
  return at;
}

// The decimal exponent of a magnitude in [1e-4, 1e15): 10^e <= m < 10^(e+1),
// give or take one at the very edges, which the caller checks.
int DecimalExponent(double magnitude) {
  if (magnitude < 1) {
    int exponent = -1;
    for (double power = 0.1; magnitude < power && exponent > -5; power /= 10) --exponent;
    return exponent;
  }
  int exponent = 0;
  while (exponent < 15 && magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
  return exponent;
}

// From here on a number prints in exponent form.
constexpr std::uint64_t kPlainFormLimit = 1'000'000'000'000'000;

// Writes digits × 10^-decimals in plain form, trailing zeros dropped: the
// decimal has at most 15 significant digits and lies in [1e-4, 1e15), so
// decimals is at most 18.
std::size_t PlainDecimalText(bool negative, std::uint64_t digits, int decimals, char separator,
                             char* out) {
  while (decimals >= 2 && digits % 100 == 0) {
    digits /= 100;
    decimals -= 2;
  }
  if (decimals >= 1 && digits % 10 == 0) {
    digits /= 10;
    --decimals;
  }
  // Written from the last digit back, so no digit needs a division by a
  // power of ten that is not known when compiling.
  int allDigits = 1;
  while (allDigits < 19 && digits >= IntegerPowerOfTen(allDigits)) ++allDigits;
  const int wholeDigits = allDigits > decimals ? allDigits - decimals : 1;
  const std::size_t length = (negative ? 1u : 0u) + static_cast<std::size_t>(wholeDigits) +
                             (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0u);
  char* at = out + length;
  for (int k = 0; k < decimals; ++k) {
    *--at = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (decimals > 0) *--at = separator;
  DigitsBackwards(digits, 1, at);
  if (negative) out[0] = '-';
  return length;
}

// The common case of 15 significant digits in plain form, worked out in
// integers: the value scaled to 15 digits and rounded. A product that lies
// too near a rounding tie (the scaling itself may be off by a sixteenth of
// a unit there) is left to the exact conversion.
std::optional<std::size_t> QuickNumberText(double value, char separator, char* out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return std::nullopt;
  if (magnitude == std::floor(magnitude))
    return PlainDecimalText(value < 0, static_cast<std::uint64_t>(magnitude), 0, separator, out);
  const int exponent = DecimalExponent(magnitude);
  if (exponent > 14 || exponent < -4) return std::nullopt;
  const int decimals = 14 - exponent;  // 0 to 18
  const double scaled = magnitude * kPowersOfTen[decimals];
  const double rounded = std::nearbyint(scaled);
  if (std::fabs(scaled - rounded) > 0.4 || rounded >= 1e15 || rounded < 1e14) return std::nullopt;
  return PlainDecimalText(value < 0, static_cast<std::uint64_t>(rounded), decimals, separator, out);
}

// Whether digits × 10^-decimals (at most 15 significant digits) prints in
// plain form: at least 1e-4 and below 1e15.
bool InPlainRange(std::uint64_t digits, int decimals) {
  if (digits >= kPlainFormLimit) return false;
  return decimals <= 4 || (decimals <= 18 && digits >= IntegerPowerOfTen(decimals - 4));
}

}  // namespace

std::size_t FormatNumberText(double value, char decimalSeparator, char* out) {
  // Zero of either sign prints "0", never "-0".
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  if (const auto quick = QuickNumberText(value, decimalSeparator, out)) return *quick;
  const auto result =
      std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::general, 15);
  const std::size_t length = static_cast<std::size_t>(result.ptr - out);
  for (std::size_t k = 0; k < length; ++k)
    if (out[k] == '.') out[k] = decimalSeparator;
  return length;
}

std::size_t FormatNumberTextFromDigits(double value, const SourceDecimal& source,
                                       char decimalSeparator, char* out) {
  if (value != 0 && value == source.of && InPlainRange(source.digits, source.decimals))
    return PlainDecimalText(value < 0, source.digits, source.decimals, decimalSeparator, out);
  return FormatNumberText(value, decimalSeparator, out);
}

void ScaleSource(SourceDecimal& source, int power, double scaled) {
  if (power == 0 || std::isnan(source.of)) return;
  // Field by field: a whole new struct would be built and copied on the stack.
  source.textLength = 0;  // the text read is not the scaled value's
  const int shift = power - source.decimals;
  const std::uint64_t factor = shift > 0 && shift < 15 ? IntegerPowerOfTen(shift) : 1;
  if (power < 0 || shift >= 15 || source.digits >= kPlainFormLimit / factor) {
    source.of = std::numeric_limits<double>::quiet_NaN();  // exponent form, or no power of ten
    return;
  }
  source.of = scaled;
  if (shift <= 0) {
    source.decimals -= power;
  } else {
    source.digits *= factor;
    source.decimals = 0;
  }
}

std::string NumberText(double value, char decimalSeparator) {
  char buffer[kNumberTextRoom];
  return {buffer, FormatNumberText(value, decimalSeparator, buffer)};
}

}  // namespace orvinel
