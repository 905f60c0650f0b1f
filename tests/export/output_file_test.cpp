/*
 * Checks WriteWholeFile and SameFile. WriteWholeFile returns a WriteOutcome whose failure holds
 * the system's error text and whose olderFileMayBeDamaged says whether an existing file could have
 * been changed; SameFile compares two paths by the file they reach. Regular files are checked to
 * be replaced with no leftover and with their mode kept, while devices and pipes are written where
 * they stand. Tests that need SmallFilesystem are skipped where that disk cannot be set up.
 */
#include "output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "small_filesystem.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;
using testing::SmallFilesystem;
using testing::TempDir;

std::size_t EntriesIn(const std::filesystem::path& folder) {
  // Counts every entry in the folder, so a temporary file left behind by a write shows as one
  // more.
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(OutputFile, ReplacesTheOlderFileKeepingItsRightsAndLeavesNothingElse) {
  TempDir dir;
  const std::string path = dir.Write("pass.csv", "older");
  ::chmod(path.c_str(), 0640);
  const std::string bytes(3 << 20, 'n');  // beyond the write buffer
  ASSERT_TRUE(WriteWholeFile(path, bytes).ok());
  EXPECT_EQ(ReadAll(path), bytes);
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Only pass.csv remains, with no temporary file beside it.
  EXPECT_EQ(EntriesIn(dir.Root()), 1u);
}

// The window's saves and the tool write through here: a name as long as the
// file system takes has room, since the temporary file has no name or a short one.
TEST(OutputFile, ANameOfTheFullLengthIsWrittenAndNothingElseIsLeft) {
  TempDir dir;
  // 251 characters plus '.csv' make a name of 255 bytes.
  const std::string path = dir.Path(std::string(251, 'n') + ".csv");
  ASSERT_TRUE(WriteWholeFile(path, "older").ok());
  // The second write meets an existing file, so it replaces it as in the test above.
  const WriteOutcome outcome = WriteWholeFile(path, "newer");
  EXPECT_TRUE(outcome.ok()) << outcome.failure.value_or("");
  EXPECT_EQ(ReadAll(path), "newer");
  EXPECT_EQ(EntriesIn(dir.Root()), 1u);
}

TEST(OutputFile, AMissingFolderFailsWithAReasonAndCreatesNothing) {
  TempDir dir;
  const WriteOutcome outcome = WriteWholeFile(dir.Path("missing/pass.csv"), "x");
  EXPECT_EQ(outcome.failure, "No such file or directory");
  // Nothing existed at the path, so nothing older can have been touched.
  EXPECT_FALSE(outcome.olderFileMayBeDamaged);
  EXPECT_EQ(EntriesIn(dir.Root()), 0u);
}

TEST(OutputFile, AFullDiskFailsAndKeepsTheOlderFileIntact) {
  const SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  const std::string path = disk.Dir().Write("pass.csv", "older");
  disk.Fill();
  const WriteOutcome outcome = WriteWholeFile(path, std::string(20000, 'n'));
  EXPECT_EQ(outcome.failure, "No space left on device");
  // The failure came before the older file was touched, so it is reported intact, as the read
  // below confirms.
  EXPECT_FALSE(outcome.olderFileMayBeDamaged);
  EXPECT_EQ(ReadAll(path), "older");
  EXPECT_EQ(EntriesIn(disk.Dir().Root()), 3u);  // the file and the two fillers, no leftover
}

TEST(OutputFile, InPlaceWhereOnlyTheFileMayBeRewrittenAndSaysWhenItFailed) {
  const SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  // The folder belongs to root (0755); the file to nobody, who writes it.
  const std::string path = disk.Dir().Write("pass.csv", "older");
  // The folder stays root's, so nobody cannot create a file beside pass.csv, and WriteWholeFile
  // has to rewrite this one where it is.
  ASSERT_EQ(::chown(path.c_str(), testing::kNobody, testing::kNobody), 0);
  {
    // The effective user switches back when the scope closes, so the chown and Fill run with the
    // test's own rights.
    const testing::EffectiveUser nobody(testing::kNobody);
    ASSERT_TRUE(nobody.Active());
    ASSERT_TRUE(WriteWholeFile(path, "newer").ok());
  }
  EXPECT_EQ(ReadAll(path), "newer");

  disk.Fill();
  const testing::EffectiveUser nobody(testing::kNobody);
  const WriteOutcome outcome = WriteWholeFile(path, std::string(20000, 'n'));
  EXPECT_EQ(outcome.failure, "No space left on device");
  // The in-place rewrite had already begun on the file itself when space ran out, so its older
  // content may be lost, and the outcome says so.
  EXPECT_TRUE(outcome.olderFileMayBeDamaged);
}

TEST(OutputFile, ADeviceOrAPipeIsWrittenAsItIsNeverReplaced) {
  // /dev/null is still a character device after the write, so it was written to and not replaced
  // by a regular file.
  ASSERT_TRUE(WriteWholeFile("/dev/null", "gone").ok());
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));

  TempDir dir;
  const std::string pipe = dir.Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO for writing waits for a reader, so the reader runs on its own thread before the
  // write and is joined after it.
  std::thread reader([&] { read = ReadAll(pipe); });
  EXPECT_TRUE(WriteWholeFile(pipe, "through the pipe").ok());
  reader.join();
  EXPECT_EQ(read, "through the pipe");
  // A folder is refused with its system error text.
  EXPECT_EQ(WriteWholeFile(dir.Root().string(), "x").failure, "Is a directory");
}

TEST(SameFile, ComparesFilesNotSpellings) {
  TempDir dir;
  const std::string path = dir.Write("pass.bmp", "capture");
  const std::string root = dir.Root().string();
  std::filesystem::create_hard_link(path, dir.Path("link.bmp"));
  dir.Write("other.bmp", "capture");
  // Paths with '.' or doubled slashes, and a hard link, all reach the same file; a copy with the
  // same bytes does not.
  EXPECT_TRUE(SameFile(path, root + "/./pass.bmp"));
  EXPECT_TRUE(SameFile(path, root + "//pass.bmp"));
  EXPECT_TRUE(SameFile(path, dir.Path("link.bmp")));
  EXPECT_FALSE(SameFile(path, dir.Path("other.bmp")));
  // A missing file never matches one that exists.
  EXPECT_FALSE(SameFile(path, dir.Path("missing.bmp")));
  // A file about to be made is one place, however it is spelled.
  EXPECT_TRUE(SameFile(dir.Path("missing.bmp"), root + "/sub/../missing.bmp"));
  EXPECT_FALSE(SameFile(dir.Path("missing.bmp"), dir.Path("other-missing.bmp")));
}

}  // namespace
}  // namespace orvinel
