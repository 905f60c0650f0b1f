/*
 * Tests both directions of number text. LeadingNumber reads the number at the start of a text in a
 * fixed format that ignores the C locale. NumberText writes a double with up to fifteen
 * significant digits and a chosen decimal separator. Table cases pin the edge cases, and
 * randomized tests compare both against std::from_chars and std::to_chars over hundreds of
 * thousands of values. SourceDecimal links the two: LeadingNumber can record the decimal it read,
 * ScaleSource adjusts that record for a scale, and FormatNumberText writes the value, which must
 * match NumberText of the value itself.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

namespace orvinel {
namespace {

struct NumberCase {
  const char* text;
  double expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << '"' << c.text << '"';
}

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Every case must give a value; text with no number at its start gives 0 rather than nothing.
TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  const auto result = LeadingNumber(GetParam().text);
  ASSERT_TRUE(result.has_value());
  EXPECT_DOUBLE_EQ(*result, GetParam().expected) << '"' << GetParam().text << '"';
}

// Blanks, tabs and newlines between digits are skipped, so "  -\t1\n2" gives -12, but a comma or
// "\r" stops reading. D works as an exponent like E, and an exponent with no digits is ignored.
// "&H" and "&O" read hex and octal, "0x" stops at the x, and inf, nan and an underflow such as
// "1e-400" give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LeadingNumberTest,
    ::testing::Values(NumberCase{"8.231", 8.231}, NumberCase{"23.50C", 23.5},
                      NumberCase{"1 234 567", 1234567}, NumberCase{"-0.0456", -0.0456},
                      NumberCase{"1.5E3", 1500}, NumberCase{"&HC0", 192}, NumberCase{"8,231", 8},
                      NumberCase{"OB 23.50", 0}, NumberCase{"", 0},
                      // Beyond the table: signs, exponents, blanks and bases.
                      NumberCase{"+5", 5}, NumberCase{"  -\t1\n2", -12}, NumberCase{"1D2", 100},
                      NumberCase{"2.5d-1", 0.25}, NumberCase{"1e", 1}, NumberCase{"1e+", 1},
                      NumberCase{".5", 0.5}, NumberCase{"5.", 5}, NumberCase{"1.2.3", 1.2},
                      NumberCase{"-", 0}, NumberCase{"inf", 0}, NumberCase{"nan", 0},
                      NumberCase{"0x1F", 0}, NumberCase{"&hff", 255}, NumberCase{"&o17", 15},
                      NumberCase{"&H", 0}, NumberCase{"&Q1", 0}, NumberCase{"1e-400", 0},
                      NumberCase{"0.000e999999999999999999", 0}, NumberCase{"12\r34", 12}));

// Digits past 2^53 are rounded once, to nearest and ties to even, as the
// exact value would be; adding them one by one lost the last digit.
TEST(LeadingNumber, ReadsLargeHexAndOctalNumbersWithOneRounding) {
  // "&H20000000000001" is 2^53 + 1, halfway between 2^53 and 2^53 + 2, so it goes to the even
  // 9007199254740992. "&H20000000000003" sits halfway between + 2 and + 4 and goes to + 4.
  const std::pair<const char*, double> cases[] = {
      {"&H10344302E8899E0", 72976992697883104.0},
      {"&H23D62256758A7D43B5", 6.610660329159937e+20},
      {"&H31ECC5F4D1FE09F0AF438D2", 9.65687924813074e+26},
      {"&O73534410337740733161357", 5.5045726491895536e+20},
      {"&H20000000000001", 9007199254740992.0},  // a tie goes to the even neighbour
      {"&H20000000000003", 9007199254740996.0},
      {"&H20000000000001000001", 1.5111572745182868e+23},  // beyond the tie: up
      {"&H0000000000000000000000001F", 31.0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingNumber(text), value) << text;
}

// Overflow gives no value, unlike underflow, which gives 0. 300 hex F digits are about 2^1200 and
// 400 nines about 1e400, both beyond a double.
TEST(LeadingNumber, GivesNothingBeyondTheRangeOfADouble) {
  EXPECT_FALSE(LeadingNumber("1e400").has_value());
  EXPECT_FALSE(LeadingNumber("-1E99999999999999999999").has_value());
  EXPECT_FALSE(LeadingNumber("&H" + std::string(300, 'F')).has_value());
  EXPECT_FALSE(LeadingNumber(std::string(400, '9')).has_value());
}

TEST(LeadingNumber, IgnoresTheCLocaleDecimalComma) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer shows.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // In this locale the C library's decimal separator is a comma, yet reading must still take only
  // '.', and writing must use only the separator passed.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_DOUBLE_EQ(*LeadingNumber("8.231"), 8.231);
  EXPECT_DOUBLE_EQ(*LeadingNumber("8,231"), 8);
  EXPECT_EQ(NumberText(8.231, ','), "8,231");
  std::setlocale(LC_ALL, saved.c_str());
}

// The value and its expected text with a point and with a comma.
struct TextCase {
  double value;
  const char* withPoint;
  const char* withComma;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << c.withPoint;
}

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, PrintsFifteenDigitsWithTheGivenSeparator) {
  EXPECT_EQ(NumberText(GetParam().value, '.'), GetParam().withPoint);
  EXPECT_EQ(NumberText(GetParam().value, ','), GetParam().withComma);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(TextCase{1541406896, "1541406896", "1541406896"}, TextCase{0, "0", "0"},
                      TextCase{-0.0, "0", "0"}, TextCase{-50, "-50", "-50"},
                      TextCase{0.5, "0.5", "0,5"}, TextCase{8.231, "8.231", "8,231"},
                      TextCase{1000 * 1.001, "1001", "1001"},
                      TextCase{1000 * 0.1234, "123.4", "123,4"},
                      TextCase{-0.0456 * 1000, "-45.6", "-45,6"}, TextCase{0.1 + 0.2, "0.3", "0,3"},
                      TextCase{123456789012345, "123456789012345", "123456789012345"},
                      TextCase{1e20, "1e+20", "1e+20"}, TextCase{-2.5e-7, "-2.5e-07", "-2,5e-07"}));

// The quick ways of reading and writing numbers give exactly what the
// standard conversions give, over many values of every kind.
TEST(NumberText, AgreesWithTheStandardConversionEverywhere) {
  std::mt19937_64 random(99);
  // Fifteen digits in general format; zero is set apart so that -0.0 gives "0", as NumberText
  // does.
  const auto standard = [](double value) {
    if (value == 0) return std::string("0");
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
  };
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 1'000'000; ++k) {
    double value = 0;
    switch (k % 4) {
      case 0:  // telemetry: a few decimals, scaled
        value = std::round(unit(random) * 1e6) / std::pow(10.0, static_cast<int>(random() % 7)) *
                (random() % 2 ? 1000 : 1);
        break;
      case 1:  // any magnitude
        value = unit(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        break;
      case 2:  // any bit pattern that is a finite number
        do {
          const std::uint64_t bits = random();
          std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        break;
      default:  // near ties of the 15th digit
        value = (static_cast<double>(random() % 1'000'000'000'000'000) + 0.5) /
                std::pow(10.0, static_cast<int>(random() % 18));
    }
    // Half the values are negated, so both signs are covered in every kind.
    if (random() % 2) value = -value;
    // The hexfloat message shows the exact bits of a failing value.
    ASSERT_EQ(NumberText(value, '.'), standard(value)) << std::hexfloat << value;
  }
}

// A decimal of 1 to mostDigits digits: now and then a sign ("-" or "+"), a
// point anywhere or none, a leading zero.
std::string RandomDecimalText(std::mt19937_64& random, int mostDigits) {
  std::string text;
  if (random() % 4 == 0) text += random() % 3 ? "-" : "+";
  // The point index runs from 0 to digits + 1; at digits or above the loop never places it. With 3
  // digits, a point index of 3 or 4 gives no point and 0 gives a leading ".".
  const int digits = 1 + static_cast<int>(random() % static_cast<unsigned>(mostDigits));
  const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2));
  for (int d = 0; d < digits; ++d) {
    if (d == point) text += '.';
    // A quarter of the time the first digit is forced to 0, since random() % 1 is always 0.
    text += static_cast<char>('0' + random() % (d == 0 && random() % 4 == 0 ? 1 : 10));
  }
  return text;
}

TEST(LeadingNumber, AgreesWithTheStandardConversionEverywhere) {
  std::mt19937_64 random(7);
  for (int k = 0; k < 500'000; ++k) {
    std::string text = RandomDecimalText(random, 20);
    // An optional exponent from -30 to 29.
    if (random() % 8 == 0) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    // std::from_chars does not accept a leading '+', so it is removed for the expected value only.
    std::string plain = text[0] == '+' ? text.substr(1) : text;
    double expected = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    // The trailing "V" checks that a following unit ends the number without being read.
    const auto read = LeadingNumber(text + "V");
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(*read, expected) << text;
    // Checks that "-0" and similar keep their sign, which == alone cannot see.
    ASSERT_EQ(std::signbit(*read), std::signbit(expected)) << text;
  }
}

// Text read as a number and written again from the decimal it was read
// from, scaled as the channels scale, gives what the value itself gives.
TEST(SourceDecimal, WritesWhatTheValueWrites) {
  std::mt19937_64 random(11);
  // The scales include 3, which is not a power of ten, and its output must match too.
  const double scales[] = {1, 1000, 10, 1e15, 0.001, 3};
  for (int k = 0; k < 500'000; ++k) {
    std::string text = RandomDecimalText(random, 16);
    // Prefixing "0.0000" gives small values; substr(text[0] == '-') drops a leading minus, since
    // the bool becomes 0 or 1.
    if (random() % 8 == 0) text = "0.0000" + text.substr(text[0] == '-');
    const double scale = scales[random() % std::size(scales)];
    SourceDecimal source;
    const auto read = LeadingNumber(text, source);
    ASSERT_TRUE(read.has_value()) << text;
    const double value = *read * scale;
    // The scaled copy is adjusted to match value, and source keeps what was read.
    SourceDecimal scaled = source;
    ScaleSource(scaled, PowerOfTen(scale), value);
    for (const char separator : {'.', ','}) {
      char fromSource[kNumberTextRoom];
      const std::size_t length = FormatNumberText(value, scaled, separator, fromSource);
      ASSERT_EQ(std::string(fromSource, length), NumberText(value, separator))
          << text << " x " << scale;
    }
  }
}

// Text to read, the scale to multiply by, and the expected text with a comma separator.
struct SourceCase {
  std::string_view text;
  double scale;
  std::string_view written;
};

class SourceDecimalCase : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceDecimalCase, WritesTheDecimalOfTheValue) {
  const SourceCase& c = GetParam();
  SourceDecimal source;
  const double value = LeadingNumber(c.text, source).value() * c.scale;
  char out[kNumberTextRoom];
  ScaleSource(source, PowerOfTen(c.scale), value);
  const std::size_t length = FormatNumberText(value, source, ',', out);
  EXPECT_EQ(std::string_view(out, length), c.written);
}

// Trailing zeros go, so "8.110" gives "8,11". 0.0001 stays plain while 0.00009 gives "9e-05".
// 999999999999.9999 times 1000 rounds at fifteen digits to 1e+15, a sixteen-digit integer is
// rounded to fifteen digits, and "1 2.5" skips the blank to give "12,5".
INSTANTIATE_TEST_SUITE_P(
    Table, SourceDecimalCase,
    ::testing::Values(SourceCase{"8.110", 1, "8,11"}, SourceCase{"007", 1, "7"},
                      SourceCase{"-0.0", 1, "0"}, SourceCase{"0.0001", 1, "0,0001"},
                      SourceCase{"0.00009", 1, "9e-05"}, SourceCase{"-0.0456", 1000, "-45,6"},
                      SourceCase{"0.1234", 1000, "123,4"}, SourceCase{"12.5", 1000, "12500"},
                      SourceCase{"999999999999.999", 1000, "999999999999999"},
                      SourceCase{"999999999999.9999", 1000, "1e+15"},
                      SourceCase{"123456789012345", 1, "123456789012345"},
                      SourceCase{"1234567890123456", 1, "1,23456789012346e+15"},
                      SourceCase{"-8.11", 1, "-8,11"}, SourceCase{"+5", 1, "5"},
                      SourceCase{"00.5", 1, "0,5"}, SourceCase{"5.", 1, "5"},
                      SourceCase{".25", 1, "0,25"}, SourceCase{"12abc", 1, "12"},
                      SourceCase{"1 2.5", 1, "12,5"}, SourceCase{"0.00010", 1, "0,0001"}));

// A value changed after it was read is written from itself, not from the
// decimal it was read from.
TEST(SourceDecimal, AChangedValueIsWrittenAsItIs) {
  SourceDecimal source;
  const double read = LeadingNumber("8.11", source).value();
  char out[kNumberTextRoom];
  // 9.11 is not the decimal that was read, so it is written from the value itself; the negated
  // value gives "-8.11".
  EXPECT_EQ(std::string_view(out, FormatNumberText(read + 1, source, '.', out)), "9.11");
  EXPECT_EQ(std::string_view(out, FormatNumberText(-read, source, '.', out)), "-8.11");
}

}  // namespace
}  // namespace orvinel
