#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace orvinel {
namespace {

// Reads the text with blanks, tabs and line feeds skipped wherever they stand.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) { SkipBlanks(); }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n'))
      ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Base 16 or 8 digits are exact bits: the leading 64 are kept, the rest
// only counted and remembered as non-zero, and the value is rounded once
// (to nearest, ties to even), where adding digit by digit would round at
// every step past 2^53.
std::optional<double> RadixNumber(Scanner& scan, int radix) {
  const int bitsPerDigit = radix == 16 ? 4 : 3;
  std::uint64_t leading = 0;
  int leadingBits = 0;
  std::int64_t droppedBits = 0;
  bool droppedNonZero = false;
  for (; DigitValue(scan.Peek()) < radix; scan.Advance()) {
    const int digit = DigitValue(scan.Peek());
    for (int bit = bitsPerDigit - 1; bit >= 0; --bit) {
      const unsigned one = static_cast<unsigned>(digit >> bit) & 1u;
      if (leadingBits == 0 && one == 0) continue;
      if (leadingBits < 64) {
        leading = leading << 1 | one;
        ++leadingBits;
      } else {
        if (droppedBits < 4096) ++droppedBits;  // far beyond a double either way
        droppedNonZero = droppedNonZero || one != 0;
      }
    }
  }
  if (leadingBits > 53) {
    const int shift = leadingBits - 53;
    const std::uint64_t rest = leading & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    leading >>= shift;
    droppedBits += shift;
    if (rest > half || (rest == half && (droppedNonZero || (leading & 1) != 0))) ++leading;
  }
  const double value = std::ldexp(static_cast<double>(leading), static_cast<int>(droppedBits));
  if (std::isinf(value)) return std::nullopt;
  return value;
}

std::int64_t SaturatingAppendDigit(std::int64_t value, char digit) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 20;
  return value > kLimit ? value : value * 10 + (digit - '0');
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr auto kIntegerPowers = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// 10^n for n in 0 to 18.
constexpr std::uint64_t IntegerPowerOfTen(int n) {
  return kIntegerPowers[static_cast<std::size_t>(n)];
}

// The common case, read in one pass without copying: a sign, at most 15
// significant digits with a point, no exponent, no base prefix. The mantissa
// and the power of ten are then both exact doubles, so one division rounds
// correctly, as from_chars does. False when the text needs the full
// reading; else the value and the decimal it came from are in source.
bool QuickNumber(std::string_view text, SourceDecimal& source) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  constexpr std::uint64_t kFifteenDigits = 100'000'000'000'000;
  std::uint64_t mantissa = 0;
  int decimals = 0;
  bool seenDigit = false;
  bool seenPoint = false;
  for (; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
    if (digit < 10) {
      if (mantissa >= kFifteenDigits) return false;  // a 16th significant digit
      mantissa = mantissa * 10 + digit;
      decimals += seenPoint;
      seenDigit = true;
    } else if (*p == '.' && !seenPoint) {
      seenPoint = true;
    } else if (!IsBlank(*p)) {
      break;
    }
  }
  if (!seenDigit || decimals > 22) return false;  // "&H", a lone sign, tiny: the full reading
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return false;
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= kPowersOfTen[decimals];
  if (negative) value = -value;
  source = {value, mantissa, decimals};
  return true;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  SourceDecimal source;
  return LeadingNumber(text, source);
}

std::optional<double> LeadingNumber(std::string_view text, SourceDecimal& source) {
  source = {};
  if (QuickNumber(text, source)) return source.of;
  Scanner scan(text);
  if (scan.Peek() == '&') {
    scan.Advance();
    const char kind = scan.Peek();
    if (kind == 'H' || kind == 'h') {
      scan.Advance();
      return RadixNumber(scan, 16);
    }
    if (kind == 'O' || kind == 'o') {
      scan.Advance();
      return RadixNumber(scan, 8);
    }
    return 0.0;
  }

  // The number is copied in the form from_chars reads: no "+", "e" for the
  // exponent, no blanks.
  std::string number;
  bool negative = false;
  if (scan.Peek() == '+' || scan.Peek() == '-') {
    negative = scan.Peek() == '-';
    scan.Advance();
  }
  if (negative) number += '-';

  // Decimal order of the first non-zero digit, to tell an overflow from an
  // underflow when from_chars reports the result out of range.
  std::int64_t order = 0;
  bool seenNonZero = false;
  bool seenDigit = false;
  bool seenPoint = false;
  for (;; scan.Advance()) {
    const char c = scan.Peek();
    if (IsDigit(c)) {
      seenDigit = true;
      if (c != '0' && !seenNonZero) seenNonZero = true;
      if (seenNonZero && !seenPoint) ++order;
      if (!seenNonZero && seenPoint) --order;
      number += c;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      number += c;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;

  const char marker = scan.Peek();
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    scan.Advance();
    std::string exponent = "e";
    bool exponentNegative = false;
    if (scan.Peek() == '+' || scan.Peek() == '-') {
      exponentNegative = scan.Peek() == '-';
      if (exponentNegative) exponent += '-';
      scan.Advance();
    }
    std::int64_t exponentValue = 0;
    for (; IsDigit(scan.Peek()); scan.Advance()) {
      exponent += scan.Peek();
      exponentValue = SaturatingAppendDigit(exponentValue, scan.Peek());
    }
    if (exponent.size() > (exponentNegative ? 2u : 1u)) {
      number += exponent;
      order += exponentNegative ? -exponentValue : exponentValue;
    }
  }

  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    if (order > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (error != std::errc()) return 0.0;
  return value;
}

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

std::size_t FormatNumberText(double value, const SourceDecimal& source, char decimalSeparator,
                             char* out) {
  if (value != 0 && value == source.of && InPlainRange(source.digits, source.decimals))
    return PlainDecimalText(value < 0, source.digits, source.decimals, decimalSeparator, out);
  return FormatNumberText(value, decimalSeparator, out);
}

SourceDecimal ScaledSource(const SourceDecimal& source, int power, double scaled) {
  if (power < 0 || std::isnan(source.of)) return {};
  if (source.decimals >= power) return {scaled, source.digits, source.decimals - power};
  const int shift = power - source.decimals;
  if (shift >= 15) return {};
  const std::uint64_t factor = IntegerPowerOfTen(shift);
  if (source.digits >= kPlainFormLimit / factor) return {};  // exponent form: no use
  return {scaled, source.digits * factor, 0};
}

std::string NumberText(double value, char decimalSeparator) {
  char buffer[kNumberTextRoom];
  return {buffer, FormatNumberText(value, decimalSeparator, buffer)};
}

}  // namespace orvinel
