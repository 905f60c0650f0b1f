/*
 * Checks three file-choice helpers: wildcard filter matching, the packing of a folder and chosen
 * names into one FileChoice with its length limit and outcomes, and the order SortedList keeps.
 * Each test calls the helper directly, with no window.
 */
#include <gtest/gtest.h>

#include "file_dialog.h"
#include "qt_print.h"
#include "sorted_list.h"

namespace orvinel {
namespace {

TEST(FileFilters, MatchInAnyCaseAndAllFilesMatchesEveryName) {
  const QStringList kiss{"*.kss"};
  // "*.kss" must match the whole name in any case: a trailing ".txt" or a missing dot fails.
  EXPECT_TRUE(MatchesFilter("pass.kss", kiss));
  EXPECT_TRUE(MatchesFilter("PASS.KSS", kiss));
  EXPECT_FALSE(MatchesFilter("pass.kss.txt", kiss));
  EXPECT_FALSE(MatchesFilter("passkss", kiss));
  const QStringList all{"*.*"};
  // "*.*" also matches a name with no dot, such as pass12.
  EXPECT_TRUE(MatchesFilter("pass12", all));
  EXPECT_TRUE(MatchesFilter("pass.csv", all));
}

TEST(FileChoiceForm, OneFileIsItsPathSeveralAreFolderAndNames) {
  // One chosen file gives its full path. Several give the folder, then each name after a NUL.
  EXPECT_EQ(ChoiceFor("/data", {"a.kss"}).fileName, "/data/a.kss");
  const FileChoice several = ChoiceFor("/data", {"a.kss", "b.kss"});
  EXPECT_EQ(several.outcome, FileChoice::Outcome::Chosen);
  EXPECT_EQ(several.fileName, QString("/data") + QChar(u'\0') + "a.kss" + QChar(u'\0') + "b.kss");
}

TEST(FileChoiceForm, AChoiceBeyondTheNameRoomIsTooMany) {
  // 5 + 2 x (1 + 1021) = 2049 characters; one less fits.
  const QString name = QString(1017, 'x') + ".kss";
  EXPECT_EQ(ChoiceFor("/data", {name, name}).outcome, FileChoice::Outcome::TooMany);
  const QString shorter = QString(1016, 'x') + ".kss";
  // Making one name a character shorter gives 2048 characters, which is Chosen, so the limit falls
  // between 2048 and 2049. An empty list gives Cancelled.
  EXPECT_EQ(ChoiceFor("/data", {name, shorter}).outcome, FileChoice::Outcome::Chosen);
  EXPECT_EQ(ChoiceFor("/data", {}).outcome, FileChoice::Outcome::Cancelled);
}

TEST(List3Order, CaseIgnoredCharacterByCharacterTiesByExactText) {
  SortedList list(nullptr);
  for (const char* name : {"pass2.kss", "b.kss", "pass10.kss", "B.kss", "A.kss"})
    list.AddSorted(name);
  QStringList order;
  for (int k = 0; k < list.count(); ++k) order << list.Entry(k);
  // Comparison ignores case character by character, so "pass10" comes before "pass2" because '1' <
  // '2'. "B.kss" and "b.kss" tie without case and are ordered by exact text, upper case first.
  // Adding entries never shows the list.
  EXPECT_EQ(order, (QStringList{"A.kss", "B.kss", "b.kss", "pass10.kss", "pass2.kss"}));
  EXPECT_FALSE(list.isVisible());
}

}  // namespace
}  // namespace orvinel
