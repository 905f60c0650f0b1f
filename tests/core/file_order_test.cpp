/*
 * Checks OrderForm, which rewrites a path into the form used for ordering, and FileOrderBefore,
 * which compares two such forms.
 */
#include "file_order.h"

#include <gtest/gtest.h>

namespace orvinel {
namespace {

TEST(FileOrder, APathIsComparedAsTheFileSystemResolvesIt) {
  const struct {
    const char* given;
    const char* compared;
  } cases[] = {
      {"/home/ann/z.kss", "/home/ann/z.kss"},
      {"/home/ann/./z.kss", "/home/ann/z.kss"},
      {"/home//ann/z.kss", "/home/ann/z.kss"},
      {"/home/ann/y/../z.kss", "/home/ann/z.kss"},
      {"/home/ann/y/x/../../z.kss", "/home/ann/z.kss"},
      {"/../z.kss", "/z.kss"},
      {"/home/..", "/"},
      {"-", "-"},
  };
  // '.' and doubled slashes drop out, each '..' removes the folder before it, '..' at the root
  // stays at the root, and '-' passes through unchanged.
  for (const auto& c : cases) EXPECT_EQ(OrderForm(c.given), c.compared) << c.given;
  // "y/../a.kss" is "a.kss": before "b.kss", not after "x/…".
  EXPECT_TRUE(FileOrderBefore(OrderForm("/d/y/../a.kss"), OrderForm("/d/b.kss")));
}

}  // namespace
}  // namespace orvinel
