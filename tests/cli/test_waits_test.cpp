// The waits of the tests themselves are bounded: a program that hangs or
// never starts fails its test in seconds, not at ctest's limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

TEST(TestWaits, AProgramThatNeverEndsIsKilledAtTheLimit) {
  const testing::TempDir dir;
  const pid_t sleeper =
      testing::StartProgram("/bin/sleep", {"600"}, dir.Path("out"), dir.Path("err"));
  EXPECT_EQ(testing::CollectChild(sleeper, nullptr, std::chrono::seconds(1)), 128 + SIGKILL);
}

TEST(TestWaits, APipeWhoseReaderEndedIsNotWaitedOn) {
  const testing::TempDir dir;
  const std::string pipe = dir.Path("capture.kss");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader that ends without opening the pipe, as a program that could not start.
  const pid_t reader = testing::StartProgram("/bin/true", {}, dir.Path("out"), dir.Path("err"));
  EXPECT_EQ(testing::OpenPipeForWriting(pipe, reader), -1);
  EXPECT_EQ(testing::WaitForExit(reader), 0);
}

}  // namespace
}  // namespace orvinel
