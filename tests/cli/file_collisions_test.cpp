// A run that would write one of its files over another is refused with 2
// before anything is opened, and the file it named is left as it was.
#include "file_collisions.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "frames.h"
#include "run_program.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::ReadAll;
using testing::RunProgram;
using testing::TempDir;

const std::string kTool = ORVINEL_EXPORT_TOOL;

// Counts the rows of the archive's records table; opening read-only keeps the check itself from
// creating or changing the archive.
std::int64_t Records(const std::string& archive) {
  SQLite::Database db(archive, SQLite::OPEN_READONLY);
  return db.execAndGet("SELECT count(*) FROM records").getInt64();
}

struct Collision {
  const char* what;
  std::vector<std::string> arguments;  // {A}: the archive's path, {C}: the capture's
  const char* told;                    // after "orvinel-export: " and the path
};

TEST(FileCollisions, ARunNamingTheArchiveForAnotherFileIsRefusedAndTheArchiveKept) {
  // Each case uses the archive's path for a second file: as the table output, as the same file
  // reached through sub/.., as the output while reading that archive, and as a live recording. {D}
  // stands for the folder root.
  const Collision cases[] = {
      {"the table", {"--archive={A}", "-o", "{A}", "{C}"}, " is the archive; it is not replaced"},
      {"the table, spelled otherwise",
       {"--archive={A}", "-o", "{D}/sub/../a.sqlite", "{C}"},
       " is the archive; it is not replaced"},
      {"the table of the archive read",
       {"--from-archive={A}", "-o", "{A}"},
       " is the archive; it is not replaced"},
      {"the recording",
       {"--connect=127.0.0.1:1", "--record={A}", "--archive={A}"},
       " is the archive; the frames received are not recorded into it"},
  };
  // Every case runs against an archive already holding 30 records, and against none, where nothing
  // may be created.
  for (const bool archiveThere : {true, false}) {
    for (const Collision& collision : cases) {
      // Reading needs an archive that is there.
      if (!archiveThere && collision.arguments[0].rfind("--from-archive", 0) == 0) continue;
      SCOPED_TRACE(std::string(collision.what) + (archiveThere ? "" : ", no archive yet"));
      const TempDir dir;
      const std::string capture = dir.Write("pass.kss", testing::ServerStream(1, 30));
      ::mkdir(dir.Path("sub").c_str(), 0700);
      const std::string archive = dir.Path("a.sqlite");
      if (archiveThere) {
        // Fills the archive with the capture's 30 frames before the run that is refused.
        ASSERT_EQ(RunProgram(kTool, {"--archive=" + archive, capture}).exitCode, 0);
      }
      std::vector<std::string> arguments;
      for (std::string argument : collision.arguments) {
        for (const auto& [mark, path] : {std::pair<std::string, std::string>{"{A}", archive},
                                         {"{C}", capture},
                                         {"{D}", dir.Root().string()}})
          if (const std::size_t at = argument.find(mark); at != std::string::npos)
            argument.replace(at, mark.size(), path);
        arguments.push_back(argument);
      }
      const auto run = RunProgram(kTool, arguments);
      // 2 is a usage error, raised before any file is opened.
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_NE(run.err.find(collision.told), std::string::npos) << run.err;
      EXPECT_EQ(run.err.rfind("orvinel-export: ", 0), 0u) << run.err;
      // The archive keeps its 30 records or, when it was absent, is still absent.
      if (archiveThere)
        EXPECT_EQ(Records(archive), 30);
      else
        EXPECT_NE(::access(archive.c_str(), F_OK), 0) << "nothing is made";
    }
  }
}

TEST(FileCollisions, AServerArchiveIsNoFileAndMeetsNone) {
  // An archive and an output named by the same server URL are not files, so CollidingFiles finds
  // no collision.
  cli::Options options;
  options.archive = "postgresql:///archive";
  options.output = "postgresql:///archive";
  options.files = {{"in.kss", CaptureKind::Unknown}};
  EXPECT_EQ(cli::CollidingFiles(options), std::nullopt);
  // A live session recording to that URL, with a file output, also finds none.
  options.live = cli::LiveOptions{};
  options.live->record = "postgresql:///archive";
  options.files.clear();
  options.output = "out.csv";
  EXPECT_EQ(cli::CollidingFiles(options), std::nullopt);
}

}  // namespace
}  // namespace orvinel
