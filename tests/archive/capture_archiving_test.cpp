// A batch's file archived by reading it again: the archive gets the records
// the reader gave, also of a reading the user stopped part of the way.
#include "capture_archiving.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "batch_reader.h"
#include "frames.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

// What a batch's reader gave of one file, stopped after `blocks` blocks (0: read whole).
struct Reading {
  std::int64_t frames = 0;
  // Set by FileRead; the test expects it to be empty exactly when the reading was not stopped.
  std::optional<std::uint64_t> stoppedAt;
  std::string lastRxTime;
};

Reading ReadAsABatch(const std::string& path, int blocks) {
  struct Counting : BatchListener {
    Reading reading;
    // With blocks 0, the first block takes this to -1, so it never reaches 0 and the file is read
    // whole. With 3, stop is set at the third block.
    int blocksLeft = 0;
    std::atomic<bool> stop{false};
    void FileStarting(int, const std::string&) override {}
    void BlockRead(ReadBlock block) override {
      // Counts the records kept and those the table had no room for, so frames is every telemetry
      // frame the reader gave.
      reading.frames += static_cast<std::int64_t>(block.records.size()) + block.notStored;
      if (--blocksLeft == 0) stop = true;
    }
    void FileRead(int, const ReadOutcome&, std::optional<std::uint64_t> stoppedAt) override {
      reading.stoppedAt = stoppedAt;
    }
  } counting;
  counting.blocksLeft = blocks;
  BatchReader reader({{path, CaptureKind::Unknown}}, "");
  reader.Run(counting, counting.stop);
  // Read after Run, so it is the reception time in force at the last frame read.
  counting.reading.lastRxTime = reader.RxTime();  // that of the last frame read
  return counting.reading;
}

std::int64_t Count(const std::string& path, const std::string& query) {
  SQLite::Database db(path);
  // execAndGet gives the first column of the first row, which is the count.
  return db.execAndGet(query).getInt64();
}

struct Case {
  const char* name;
  int beacons;
  int blocks;  // the reading stopped after these; 0: read whole
};

class CaptureArchiving : public ::testing::TestWithParam<Case> {};

TEST_P(CaptureArchiving, TheArchiveGetsWhatTheReaderGave) {
  testing::TempDir dir;
  const std::string path = dir.Write("pass.kss", testing::ServerStream(1, GetParam().beacons));
  const Reading read = ReadAsABatch(path, GetParam().blocks);
  // A stop position exists just for the cases that stop after some blocks.
  EXPECT_EQ(read.stoppedAt.has_value(), GetParam().blocks > 0);

  const std::string archivePath = dir.Path("archive.sqlite");
  auto opened = OpenArchive(archivePath);
  ASSERT_TRUE(opened.ok()) << *opened.failure();
  std::vector<std::int64_t> told;
  const std::atomic<bool> stop{false};
  // The stop position and frame count of the batch's reading are passed, so the second reading
  // goes exactly as far as the first.
  const CaptureArchived done =
      ArchiveCapture(*opened.value(), {path, CaptureKind::Unknown, "", read.stoppedAt, read.frames},
                     "DK0ORV", stop, [&](std::int64_t written) { told.push_back(written); });
  EXPECT_FALSE(done.failure) << *done.failure;
  EXPECT_EQ(done.counts.added, read.frames);
  EXPECT_EQ(done.counts.alreadyThere, 0);
  ASSERT_FALSE(told.empty());
  // The progress reports must never go down, and the last one must equal every frame read.
  EXPECT_EQ(told.back(), read.frames);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // The archive is closed before Count opens its own connection to the same file.
  opened.value().reset();
  EXPECT_EQ(Count(archivePath, "SELECT count(*) FROM records WHERE station = 'DK0ORV'"),
            read.frames);
  // None received after what the reader got to.
  EXPECT_EQ(
      Count(archivePath, "SELECT count(*) FROM records WHERE time > '" + read.lastRxTime + "'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Readings, CaptureArchiving,
                         ::testing::Values(Case{"Whole", 50000, 0},
                                           Case{"StoppedAfterTheFirstBlock", 50000, 1},
                                           Case{"StoppedAfterThreeBlocks", 50000, 3},
                                           Case{"OneBlockAndNoMore", 10, 0}),
                         [](const auto& shown) { return std::string(shown.param.name); });

TEST(CaptureArchivingFaults, AFileGoneBeforeItsSecondReadingIsToldWithItsName) {
  testing::TempDir dir;
  const std::string archivePath = dir.Path("archive.sqlite");
  auto opened = OpenArchive(archivePath);
  ASSERT_TRUE(opened.ok());
  const std::atomic<bool> stop{false};
  const std::string gone = dir.Path("gone.kss");
  const CaptureArchived done =
      ArchiveCapture(*opened.value(), {gone, CaptureKind::Unknown, "", std::nullopt, 12}, "DK0ORV",
                     stop, [](std::int64_t) {});
  ASSERT_TRUE(done.failure);
  // The failure names the path, then the system's text for a missing file.
  EXPECT_EQ(*done.failure, gone + ": No such file or directory");
  EXPECT_EQ(done.counts.added, 0);
}

}  // namespace
}  // namespace orvinel
