/*
 * Runs ParseSettings over a table in which each case gives a text and the imagePath and
 * showSnapshotButton it should set; nullopt means the text sets nothing. The cases fix the rules:
 * keys match in any case while the path keeps its own, and spaces around '=' are dropped but a tab
 * is not. Only the first '=' splits a line, and a later line overrides an earlier one. A button
 * value other than yes, in any case, hides the button. LF, CRLF and a lone CR all end a line. A
 * missing file read through ReadSettingsFile leaves both settings unset.
 */
#include "settings_file.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace orvinel {
namespace {

struct SettingsCase {
  const char* name;
  const char* text;
  std::optional<QString> imagePath;
  std::optional<bool> showButton;
};

std::ostream& operator<<(std::ostream& out, const SettingsCase& c) {
  return out << c.name;
}

class SettingsLines : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsLines, SetWhatTheyName) {
  const Settings settings = ParseSettings(GetParam().text);
  EXPECT_EQ(settings.imagePath, GetParam().imagePath);
  EXPECT_EQ(settings.showSnapshotButton, GetParam().showButton);
}

// kNoPath and kNoButton mean a setting the text leaves untouched, which differs from a button set
// to false.
const std::optional<QString> kNoPath;
const std::optional<bool> kNoButton;

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLines,
    ::testing::Values(
        SettingsCase{"KeysInAnyCasePathKeepsItsCase",
                     "image_path = /home/Ann/Pics/\nscreenshot=Yes\n", QString("/home/Ann/Pics/"),
                     true},
        SettingsCase{"CommentSkipped", "#IMAGE_PATH = /a/\n", kNoPath, kNoButton},
        SettingsCase{"BlankBeforeHashIsNoCommentButNoKey", " #IMAGE_PATH = /a/\n", kNoPath,
                     kNoButton},
        SettingsCase{"ValueHoldsEquals", "IMAGE_PATH = /a=b/c/\n", QString("/a=b/c/"), kNoButton},
        SettingsCase{"LastValueWins",
                     "SCREENSHOT = YES\nSCREENSHOT = no\nIMAGE_PATH=/a/\nIMAGE_PATH=/b/",
                     QString("/b/"), false},
        SettingsCase{"AnythingButYesHides", "SCREENSHOT =\n", kNoPath, false},
        SettingsCase{"TabIsNotABlank", "SCREENSHOT\t= YES\n", kNoPath, kNoButton},
        SettingsCase{"CrLfLines", "IMAGE_PATH = /a/\r\nSCREENSHOT = yes\r\n", QString("/a/"), true},
        SettingsCase{"CrLines", "IMAGE_PATH = /a/\rSCREENSHOT = yes\r", QString("/a/"), true},
        SettingsCase{"LineWithoutEqualsIgnored", "IMAGE_PATH /a/\nSCREENSHOT=NO", kNoPath, false},
        SettingsCase{"UnknownKeyIgnored", "PICTURES = /a/\n", kNoPath, kNoButton},
        SettingsCase{"EmptyFile", "", kNoPath, kNoButton}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsFile, AMissingFileSetsNothing) {
  const Settings settings = ReadSettingsFile("/nonexistent/conf.ini");
  EXPECT_FALSE(settings.imagePath.has_value());
  EXPECT_FALSE(settings.showSnapshotButton.has_value());
}

}  // namespace
}  // namespace orvinel
