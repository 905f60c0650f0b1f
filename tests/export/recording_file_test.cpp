/*
 * Checks RecordingFile, which creates a capture file and then writes appended blocks on a writer
 * thread, reporting failures through a callback. Create runs first and returns either a reason
 * text or nullopt; Append queues data, Drain waits until the queue is written, and destruction
 * writes whatever still waits. The tests read the file only after a Drain or after the object has
 * ended.
 */
#include "recording_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "small_filesystem.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;
using testing::SmallFilesystem;
using testing::TempDir;

// Failures arrive on the writer's thread.
class Failures {
 public:
  // The returned callback holds this Failures by pointer, so it must outlive every RecordingFile
  // that uses it.
  std::function<void(const std::string&)> Sink() {
    return [this](const std::string& failure) {
      // The lock keeps the writer thread from adding while the test thread reads.
      const std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(failure);
    };
  }
  std::vector<std::string> Seen() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

TEST(RecordingFile, MakesItsFolderAndAppendsAfterWhatTheFileHeld) {
  TempDir dir;
  const std::string path = dir.Path("orvinel/nested/pass.kss");
  Failures failures;
  RecordingFile file(path, failures.Sink());
  // Create makes both missing folders and an empty file.
  ASSERT_EQ(file.Create(), std::nullopt);
  EXPECT_EQ(ReadAll(path), "");
  // Text written through another handle after Create ends up before the appended blocks, so
  // appends go to the file's current end.
  std::ofstream(path, std::ios::binary) << "earlier";
  for (int k = 0; k < 1000; ++k) file.Append(std::to_string(k) + ",");
  // Drain gets all thousand blocks written before the file is read.
  file.Drain();
  std::string expected = "earlier";
  for (int k = 0; k < 1000; ++k) expected += std::to_string(k) + ",";
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_TRUE(failures.Seen().empty());
}

TEST(RecordingFile, WritesWhatIsStillWaitingWhenItEnds) {
  TempDir dir;
  const std::string path = dir.Path("pass.kss");
  {
    Failures failures;
    RecordingFile file(path, failures.Sink());
    ASSERT_EQ(file.Create(), std::nullopt);
    file.Append(std::string(4 << 20, 'k'));
    file.Append("end");
  }
  EXPECT_EQ(ReadAll(path), std::string(4 << 20, 'k') + "end");
}

TEST(RecordingFile, CreateSaysWhyAFileCannotBeMade) {
  TempDir dir;
  const std::string plain = dir.Write("plain", "x");
  Failures failures;
  // A plain file in the folder part gives ENOTDIR's text; a path naming the folder itself gives
  // EISDIR's.
  EXPECT_EQ(RecordingFile(plain + "/pass.kss", failures.Sink()).Create(), "Not a directory");
  EXPECT_EQ(RecordingFile(dir.Path(""), failures.Sink()).Create(), "Is a directory");
}

TEST(RecordingFile, ABlockThatDoesNotFitIsLeftOutWholeAndLaterOnesStillGoIn) {
  const SmallFilesystem disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Why();
  const std::string path = disk.Dir().Path("pass.kss");
  Failures failures;
  RecordingFile file(path, failures.Sink());
  ASSERT_EQ(file.Create(), std::nullopt);
  file.Append("first");
  file.Drain();
  disk.Fill();
  // Part of it would fit into the page the file already has.
  file.Append(std::string(20000, 'n'));
  file.Drain();
  // The block that does not fit is reported once, and none of it stays, not even the part that
  // would have fit.
  EXPECT_EQ(failures.Seen(), std::vector<std::string>{"No space left on device"});
  EXPECT_EQ(ReadAll(path), "first");

  // Removing a filler frees space, and the next block is written with no new failure.
  std::filesystem::remove(disk.Dir().Path("filler"));
  file.Append("later");
  file.Drain();
  EXPECT_EQ(ReadAll(path), "firstlater");
  EXPECT_EQ(failures.Seen().size(), 1u);
}

TEST(RecordingFile, AFolderThatHasGoneIsAFailure) {
  TempDir dir;
  const std::string path = dir.Path("orvinel/pass.kss");
  Failures failures;
  RecordingFile file(path, failures.Sink());
  ASSERT_EQ(file.Create(), std::nullopt);
  // The folder goes away after Create has succeeded, and the later write fails with ENOENT's text.
  std::filesystem::remove_all(dir.Path("orvinel"));
  file.Append("frame");
  file.Drain();
  EXPECT_EQ(failures.Seen(), std::vector<std::string>{"No such file or directory"});
}

}  // namespace
}  // namespace orvinel
