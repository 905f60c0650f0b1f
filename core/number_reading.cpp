#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_powers.h"
#include "number_text.h"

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

bool IsExponentMark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Keeps the text of a number just read when it is already the value's own
// text (no "+", no leading zero, no trailing zero after the point, no lone
// point, at least 0.0001), so it can be copied out as it stands.
void KeepTextIfOwn(std::string_view number, std::size_t pointAt, SourceDecimal& source) {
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
// number. False for anything else, which QuickNumber reads.
bool PlainNumber(std::string_view text, SourceDecimal& source) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* const firstDigit = p;
  std::uint64_t mantissa = 0;
  for (; p < end && IsDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  const char* const point = p;
  if (p < end && *p == '.')
    for (++p; p < end && IsDigit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  const int decimals = point < p ? static_cast<int>(p - point - 1) : 0;
  const auto digitCount = static_cast<int>(point - firstDigit) + decimals;
  if (digitCount == 0 || digitCount > 15) return false;
  if (p < end && (IsBlank(*p) || *p == '.' || IsExponentMark(*p))) return false;
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= kPowersOfTen[decimals];
  // Field by field: a whole new struct would be built and copied on the stack.
  source.of = negative ? -value : value;
  source.digits = mantissa;
  source.decimals = decimals;
  KeepTextIfOwn({begin, static_cast<std::size_t>(p - begin)},
                static_cast<std::size_t>(point - begin), source);
  return true;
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
  if (p < end && IsExponentMark(*p)) return false;
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= kPowersOfTen[decimals];
  if (negative) value = -value;
  source.of = value;
  source.digits = mantissa;
  source.decimals = decimals;
  return true;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  SourceDecimal source;
  return LeadingNumber(text, source);
}

std::optional<double> LeadingNumber(std::string_view text, SourceDecimal& source) {
  source.of = std::numeric_limits<double>::quiet_NaN();
  source.textLength = 0;
  if (PlainNumber(text, source) || QuickNumber(text, source)) return source.of;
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

}  // namespace orvinel
