/*
 * Checks the two text helpers: RemoveAll writes into a buffer the caller gives, and AssignReplaced
 * overwrites its target. Both make one pass from left to right and never look again at text they
 * have produced.
 */
#include "text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace orvinel {
namespace {

TEST(RemoveAll, RemovesEveryOccurrenceLeftToRight) {
  char out[32];
  // Removing 'OBC ' from inside 'OOBC BC 1' joins 'O' and 'BC 1' into a new 'OBC 1', which stays.
  EXPECT_EQ(RemoveAll("OOBC BC 1", "OBC ", out), "OBC 1");
  EXPECT_EQ(RemoveAll("CCC", "C", out), "");
  EXPECT_EQ(RemoveAll("UTC 1541406896", "UTC ", out), "1541406896");
  EXPECT_EQ(RemoveAll("none", "x", out), "none");
}

TEST(AssignReplaced, ScansLeftToRightWithoutRescanning) {
  std::string target = "an older and longer text";
  // 'TY-77' holds 'TY-7' once, at its start, so the last 7 is kept; the longer older text in
  // target is replaced whole.
  AssignReplaced(target, "TY-77", "TY-7", "TY-4");
  EXPECT_EQ(target, "TY-47");
  // Matching is case sensitive.
  AssignReplaced(target, "ty-7", "TY-7", "TY-4");
  EXPECT_EQ(target, "ty-7");
  AssignReplaced(target, "TY-7TY-7", "TY-7", "TY-4");
  EXPECT_EQ(target, "TY-4TY-4");
  AssignReplaced(target, "", "TY-7", "TY-4");
  EXPECT_EQ(target, "");
}

}  // namespace
}  // namespace orvinel
