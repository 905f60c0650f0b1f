#include "text_helpers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

std::optional<double> RadixNumber(Scanner& scan, int radix) {
  double value = 0;
  for (; DigitValue(scan.Peek()) < radix; scan.Advance())
    value = value * radix + DigitValue(scan.Peek());
  if (std::isinf(value)) return std::nullopt;
  return value;
}

std::int64_t SaturatingAppendDigit(std::int64_t value, char digit) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 20;
  return value > kLimit ? value : value * 10 + (digit - '0');
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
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

std::string NumberText(double value, char decimalSeparator) {
  char buffer[64];
  // Zero of either sign prints "0", never "-0".
  if (value == 0) return "0";
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  for (char& c : text)
    if (c == '.') c = decimalSeparator;
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  if (from.empty()) return result.assign(text);
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size()) {
    result.append(text, start, hit - start);
    result.append(to);
  }
  result.append(text, start);
  return result;
}

}  // namespace orvinel
