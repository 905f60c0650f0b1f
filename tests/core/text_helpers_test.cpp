#include "text_helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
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

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  const auto result = LeadingNumber(GetParam().text);
  ASSERT_TRUE(result.has_value());
  EXPECT_DOUBLE_EQ(*result, GetParam().expected) << '"' << GetParam().text << '"';
}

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

TEST(LeadingNumber, GivesNothingBeyondTheRangeOfADouble) {
  EXPECT_FALSE(LeadingNumber("1e400").has_value());
  EXPECT_FALSE(LeadingNumber("-1E99999999999999999999").has_value());
  EXPECT_FALSE(LeadingNumber("&H" + std::string(300, 'F')).has_value());
  EXPECT_FALSE(LeadingNumber(std::string(400, '9')).has_value());
}

TEST(LeadingNumber, IgnoresTheCLocaleDecimalComma) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_DOUBLE_EQ(*LeadingNumber("8.231"), 8.231);
  EXPECT_DOUBLE_EQ(*LeadingNumber("8,231"), 8);
  EXPECT_EQ(NumberText(8.231, ','), "8,231");
  std::setlocale(LC_ALL, saved.c_str());
}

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

TEST(ReplaceAll, ScansLeftToRightWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("TY-77", "TY-7", "TY-4"), "TY-47");
  EXPECT_EQ(ReplaceAll("ty-7", "TY-7", "TY-4"), "ty-7");
  EXPECT_EQ(ReplaceAll("OOBC BC 1", "OBC ", ""), "OBC 1");
  EXPECT_EQ(ReplaceAll("CCC", "C", ""), "");
}

}  // namespace
}  // namespace orvinel
