/*
 * Checks WithExtension and FileNamePart on both Windows and POSIX paths. Only the part after the
 * last backslash or slash is looked at, so dots in folder names are never taken for an extension.
 */
#include "output_name.h"

#include <gtest/gtest.h>

namespace orvinel {
namespace {

struct NameCase {
  const char* input;
  const char* extension;
  const char* output;
};

// Lets gtest print a failing row by its input path.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
  return out << c.input;
}

class OutputName : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputName, ReplacesTheExtensionOfTheFileNameOnly) {
  EXPECT_EQ(WithExtension(GetParam().input, GetParam().extension), GetParam().output);
}

// A name with several dots loses only its last part, so 'pass12.old.kss' becomes 'pass12.old.tlm'.
// A name with no dot just gains the extension, and a trailing dot counts as an empty extension,
// replaced without adding a second dot.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputName,
    ::testing::Values(NameCase{"D:\\sat.data\\pass 12.kss", "tlm", "D:\\sat.data\\pass 12.tlm"},
                      NameCase{"D:\\logs\\pass12", "tlm", "D:\\logs\\pass12.tlm"},
                      NameCase{"D:\\logs\\pass12.old.kss", "tlm", "D:\\logs\\pass12.old.tlm"},
                      NameCase{"/data/sat.v2/pass12", "tlm", "/data/sat.v2/pass12.tlm"},
                      NameCase{"/data/sat.v2/pass12.kss", "csv", "/data/sat.v2/pass12.csv"},
                      NameCase{"/data/pass.12.kss", "bmp", "/data/pass.12.bmp"},
                      NameCase{"pass", "csv", "pass.csv"},
                      NameCase{"/data/pass.", "csv", "/data/pass.csv"}));

TEST(OutputName, FileNamePartFollowsEitherSeparator) {
  EXPECT_EQ(FileNamePart("/data/sat.v2/pass12.kss"), "pass12.kss");
  EXPECT_EQ(FileNamePart("D:\\logs\\pass12"), "pass12");
  EXPECT_EQ(FileNamePart("pass12"), "pass12");
  // An empty path gives an empty name.
  EXPECT_EQ(FileNamePart(""), "");
}

}  // namespace
}  // namespace orvinel
