// Built on the schema with a tenth channel: an archive that the program of
// nine channels made is brought up to hold the tenth, keeps every beacon, and
// is left as it was when bringing it up fails.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "archive.h"
#include "frames.h"
#include "postgres_server.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

static_assert(kChannelCount == 10);

const std::string kNineChannelTool = ORVINEL_EXPORT_TOOL;
const std::string kPass = std::string(ORVINEL_SAMPLES_DIR) + "/pass-2026-10-14a.kss";

// An archive of the 24 beacons of the first sample pass, as the product makes it.
void MakeNineChannelArchive(const std::string& location) {
  const testing::ProgramRun made =
      testing::RunProgram(kNineChannelTool, {"--archive=" + location, kPass});
  ASSERT_EQ(made.exitCode, 0) << made.err;
}

std::vector<ArchivedBeacon> Beacons(Archive& archive) {
  std::vector<ArchivedBeacon> read;
  EXPECT_FALSE(archive.ReadBeacons({}, [&](const ArchivedBeacon& beacon) {
    read.push_back(beacon);
    return true;
  }));
  return read;
}

// A beacon with the tenth channel, added and read back.
void AddsTheTenthChannel(Archive& archive) {
  ArchiveEntry entry;
  entry.frame = testing::SatelliteFrame(
      "TY-7,UTC 1791966658,UP 376258,8.085V,0.0882A,-0.1279A,OBC 20.92C,EPS 19.55C,01,RSSI -97dBm");
  entry.record.SatId = "TY-4";
  entry.record.RxTime = "2026-10-20 10:00:00";
  entry.record.Value(9) = -97;
  ASSERT_TRUE(archive.Add({entry}, {"DK0ORV", "new.kss"}).ok());
  const std::vector<ArchivedBeacon> read = Beacons(archive);
  ASSERT_EQ(read.size(), 25u);
  EXPECT_EQ(read.back().record.Value(9), -97);
}

TEST(TenthChannelArchive, ANineChannelArchiveIsBroughtUpAndKeepsEveryBeacon) {
  const testing::TempDir dir;
  const std::string path = dir.Path("archive.sqlite");
  MakeNineChannelArchive(path);
  // A reading cannot bring it up, and says so.
  const auto read = OpenArchive(path, ArchiveAccess::Read);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(*read.failure(), path +
                                 ": it is an archive of an older Orvinel (version 1); it is "
                                 "brought up to version 2 when it is next written to "
                                 "(--archive, or the window keeping records)");

  auto opened = OpenArchive(path);
  ASSERT_TRUE(opened.ok()) << *opened.failure();
  Archive& archive = *opened.value();
  EXPECT_EQ(archive.BroughtUp(),
            "brought up from archive version 1 to version 2 (channels "
            "added: rssi; 0 in the beacons before)");
  const std::vector<ArchivedBeacon> beacons = Beacons(archive);
  ASSERT_EQ(beacons.size(), 24u);
  EXPECT_EQ(beacons.front().record.RxTime, "2026-10-14 08:31:00");
  EXPECT_EQ(beacons.front().record.Value(9), 0);
  AddsTheTenthChannel(archive);
  {
    SQLite::Database db(path);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), 2);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM records WHERE rssi = 0").getInt(), 24);
    EXPECT_EQ(db.execAndGet("SELECT rssi FROM records WHERE rssi <> 0").getInt(), -97);
  }
  opened.value().reset();
  // Opened again: nothing more to bring up.
  auto again = OpenArchive(path);
  ASSERT_TRUE(again.ok()) << *again.failure();
  EXPECT_EQ(again.value()->BroughtUp(), "");
}

TEST(TenthChannelArchive, AnArchiveThatCannotBeBroughtUpIsLeftAsItWas) {
  const testing::TempDir dir;
  const std::string path = dir.Path("archive.sqlite");
  MakeNineChannelArchive(path);
  {
    // Somebody's own column of that name: the step cannot be taken.
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    db.exec("ALTER TABLE rollups ADD COLUMN max_rssi TEXT");
  }
  const auto opened = OpenArchive(path);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.failure()->find("duplicate column name: max_rssi"), std::string::npos)
      << *opened.failure();
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), 1);
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM pragma_table_info('beacons') WHERE name = 'rssi'")
                .getInt(),
            0);
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM records").getInt(), 24);
}

TEST(TenthChannelArchive, ANineChannelServerArchiveIsBroughtUpToo) {
  const testing::PostgresServer server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  MakeNineChannelArchive(server.Uri());
  auto opened = OpenArchive(server.Uri());
  ASSERT_TRUE(opened.ok()) << *opened.failure();
  EXPECT_EQ(opened.value()->BroughtUp(),
            "brought up from archive version 1 to version 2 "
            "(channels added: rssi; 0 in the beacons before)");
  const std::vector<ArchivedBeacon> beacons = Beacons(*opened.value());
  ASSERT_EQ(beacons.size(), 24u);
  EXPECT_EQ(beacons.front().record.Value(9), 0);
  AddsTheTenthChannel(*opened.value());
}

}  // namespace
}  // namespace orvinel
