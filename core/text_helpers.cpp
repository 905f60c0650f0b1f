#include "text_helpers.h"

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

// The common case, read in one pass without copying: a sign, at most 15
// significant digits with a point, no exponent, no base prefix. The mantissa
// and the power of ten are then both exact doubles, so one division rounds
// correctly, as from_chars does. Nothing when the text needs the full reading.
std::optional<double> QuickNumber(std::string_view text) {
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
  int scale = 0;
  bool seenDigit = false;
  bool seenPoint = false;
  for (; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
    if (digit < 10) {
      if (mantissa >= kFifteenDigits) return std::nullopt;  // a 16th significant digit
      mantissa = mantissa * 10 + digit;
      scale -= seenPoint;
      seenDigit = true;
    } else if (*p == '.' && !seenPoint) {
      seenPoint = true;
    } else if (!IsBlank(*p)) {
      break;
    }
  }
  if (!seenDigit || scale < -22) return std::nullopt;  // "&H", a lone sign, tiny: the full reading
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return std::nullopt;
  double value = static_cast<double>(mantissa);
  if (scale < 0) value /= kPowersOfTen[-scale];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  if (const auto quick = QuickNumber(text)) return quick;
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

// The common case of 15 significant digits in plain form, worked out in
// integers: the value scaled to 15 digits, rounded, its trailing zeros
// dropped. A product that lies too near a rounding tie (the scaling itself
// may be off by a sixteenth of a unit there) is left to the exact conversion.
std::optional<std::size_t> QuickNumberText(double value, char separator, char* out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return std::nullopt;
  char text[40];
  char* const end = text + sizeof text;
  char* start = nullptr;
  if (magnitude == std::floor(magnitude)) {
    start = DigitsBackwards(static_cast<std::uint64_t>(magnitude), 1, end);
  } else {
    const int exponent = DecimalExponent(magnitude);
    if (exponent > 14 || exponent < -4) return std::nullopt;
    int decimals = 14 - exponent;  // 0 to 18
    const double scaled = magnitude * kPowersOfTen[decimals];
    const double rounded = std::nearbyint(scaled);
    if (std::fabs(scaled - rounded) > 0.4 || rounded >= 1e15 || rounded < 1e14) return std::nullopt;
    auto digits = static_cast<std::uint64_t>(rounded);
    while (decimals >= 2 && digits % 100 == 0) {
      digits /= 100;
      decimals -= 2;
    }
    if (decimals >= 1 && digits % 10 == 0) {
      digits /= 10;
      --decimals;
    }
    const auto scale = static_cast<std::uint64_t>(kPowersOfTen[decimals]);
    start = end;
    if (decimals > 0) {
      start = DigitsBackwards(digits % scale, decimals, start);
      *--start = separator;
    }
    start = DigitsBackwards(digits / scale, 1, start);
  }
  if (value < 0) *--start = '-';
  const auto length = static_cast<std::size_t>(end - start);
  std::memcpy(out, start, length);
  return length;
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

std::string NumberText(double value, char decimalSeparator) {
  char buffer[kNumberTextRoom];
  return {buffer, FormatNumberText(value, decimalSeparator, buffer)};
}

std::string_view RemoveAll(std::string_view text, std::string_view what, char* out) {
  std::size_t hit = text.find(what);
  if (hit == std::string_view::npos) return text;
  // The common cases need no copy: a prefix ("UTC ") or a unit ("V") that
  // stands once, at the start or at the end.
  if (hit + what.size() == text.size()) return text.substr(0, hit);
  if (hit == 0 && text.find(what, what.size()) == std::string_view::npos)
    return text.substr(what.size());
  std::size_t length = 0;
  std::size_t start = 0;
  for (; hit != std::string_view::npos; hit = text.find(what, start)) {
    std::memcpy(out + length, text.data() + start, hit - start);
    length += hit - start;
    start = hit + what.size();
  }
  std::memcpy(out + length, text.data() + start, text.size() - start);
  return {out, length + text.size() - start};
}

void AssignReplaced(std::string& target, std::string_view text, std::string_view from,
                    std::string_view to) {
  target.clear();
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size())
    target.append(text, start, hit - start).append(to);
  target.append(text, start);
}

}  // namespace orvinel
