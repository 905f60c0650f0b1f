#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_powers.h"
#include "number_text.h"
#include "plain_number.h"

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

int DigitValue(char c) {
  if (IsNumberDigit(c)) return c - '0';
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

// The common case, read in one pass without copying: a sign, at most 15
// significant digits with a point, no exponent, no base prefix. The mantissa
// and the power of ten are then both exact doubles, so one division rounds
// correctly, as from_chars does. False when the text needs the full
// reading; else the value and the decimal it came from are in source.
bool QuickNumber(std::string_view text, SourceDecimal& source) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsNumberBlank(*p)) ++p;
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
    } else if (!IsNumberBlank(*p)) {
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
  if (ReadPlainNumber(text, source)) return source.of;
  return LeadingNumberNotPlain(text, source);
}

std::optional<double> LeadingNumberNotPlain(std::string_view text, SourceDecimal& source) {
  source.of = std::numeric_limits<double>::quiet_NaN();
  source.textLength = 0;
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
    if (IsNumberDigit(c)) {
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
    for (; IsNumberDigit(scan.Peek()); scan.Advance()) {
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
