// The archive on a PostgreSQL server the test starts itself: the same
// records as a SQLite archive, one beacon once across writers at once, and
// a database that is not an archive left as it was.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "archive.h"
#include "frames.h"
#include "kiss_server.h"
#include "postgres_server.h"
#include "run_program.h"
#include "silent_server.h"
#include "temp_dir.h"

namespace orvinel {
namespace {

using testing::RunProgram;

const std::string kTool = ORVINEL_EXPORT_TOOL;
const std::string kSamples = ORVINEL_SAMPLES_DIR;

class ArchiveServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  }

  // One number the server answers.
  std::string Ask(const std::string& sql) const {
    PGconn* connection = PQconnectdb(server.Uri().c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    std::string answer = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0
                             ? PQgetvalue(result, 0, 0)
                             : PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    return answer;
  }

  testing::PostgresServer server;
  testing::TempDir dir;
};

TEST_F(ArchiveServer, HoldsWhatASqliteArchiveHoldsOnceWhateverIsReadAgain) {
  const std::vector<std::string> inputs = {
      dir.Write("flood.kss", testing::ServerStream(1, 3000)), kSamples + "/pass-2026-10-14a.kss",
      kSamples + "/pass-2026-10-15.txt", kSamples + "/passes-2026-10-16.kss"};
  const std::string sqlite = dir.Path("archive.sqlite");
  for (const std::string& archive : {server.Uri(), sqlite}) {
    std::vector<std::string> arguments = {"--archive", archive, "--station=DK0ORV"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const auto first = RunProgram(kTool, arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find(": 4036 records added, 0 were already there"), std::string::npos)
        << first.err;
    const auto again = RunProgram(kTool, arguments);
    EXPECT_NE(again.err.find(": 0 records added, 4036 were already there"), std::string::npos)
        << again.err;
  }
  // Another station received the flood too.
  ASSERT_EQ(RunProgram(kTool, {"--archive", server.Uri(), "--station=OH2ORV", inputs[0]}).exitCode,
            0);
  EXPECT_EQ(Ask("SELECT count(*) FROM records"), "4036");
  EXPECT_EQ(Ask("SELECT count(*) FROM records WHERE receptions = 2 AND station = 'DK0ORV'"),
            "3000");
  EXPECT_EQ(Ask("SELECT to_char(min(time) AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS') FROM "
                "records"),
            "2018-11-05 08:35:26");

  const auto fromServer = RunProgram(kTool, {"--from-archive", server.Uri(), "--decimal=."});
  const auto fromFile = RunProgram(kTool, {"--from-archive", sqlite, "--decimal=."});
  ASSERT_EQ(fromServer.exitCode, 0) << fromServer.err;
  EXPECT_EQ(fromServer.out, fromFile.out);

  // The summaries agree, from the rollups and from the beacons.
  auto onServer = OpenArchive(server.Uri());
  auto inFile = OpenArchive(sqlite);
  ASSERT_TRUE(onServer.ok()) << *onServer.failure();
  for (const int buckets : {1, 40, 3000}) {
    SummaryQuery query;
    query.satellite = "TY-4";
    query.channels = {3, 4};
    query.from = 1791936000000;   // 2026-10-14
    query.until = 1792368000000;  // 2026-10-19
    query.buckets = buckets;
    const auto a = onServer.value()->Summarise(query);
    const auto b = inFile.value()->Summarise(query);
    ASSERT_TRUE(a.ok() && b.ok());
    for (std::size_t k = 0; k < a.value().size(); ++k) {
      EXPECT_EQ(a.value()[k].count, b.value()[k].count) << buckets << " " << k;
      if (a.value()[k].count == 0) continue;
      EXPECT_EQ(a.value()[k].channels[0].minimum, b.value()[k].channels[0].minimum);
      EXPECT_EQ(a.value()[k].channels[1].maximum, b.value()[k].channels[1].maximum);
      EXPECT_DOUBLE_EQ(a.value()[k].channels[0].mean, b.value()[k].channels[0].mean);
    }
  }
}

TEST_F(ArchiveServer, TwoStationsWritingAtOnceDoubleNothing) {
  const std::string first = dir.Write("first.kss", testing::ServerStream(1, 30000));
  const std::string second = dir.Write("second.kss", testing::ServerStream(20001, 30000));
  const pid_t one = testing::StartProgram(kTool, {"--archive", server.Uri(), "--station=A", first},
                                          dir.Path("o1"), dir.Path("e1"));
  const pid_t two = testing::StartProgram(kTool, {"--archive", server.Uri(), "--station=B", second},
                                          dir.Path("o2"), dir.Path("e2"));
  EXPECT_EQ(testing::WaitForExit(one), 0) << testing::ReadAll(dir.Path("e1"));
  EXPECT_EQ(testing::WaitForExit(two), 0) << testing::ReadAll(dir.Path("e2"));
  EXPECT_EQ(Ask("SELECT count(*) FROM records"), "50000");
  EXPECT_EQ(Ask("SELECT count(*) FROM records WHERE receptions = 2"), "10000");
  EXPECT_EQ(Ask("SELECT sum(count) FROM rollups WHERE level = 0"), "50000");
}

TEST_F(ArchiveServer, ADatabaseThatIsNoArchiveIsRefusedAndLeftAsItWas) {
  for (const char* table : {"beacons", "receptions", "rollups"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Ask(std::string("CREATE TABLE ") + table + " (note text); INSERT INTO " + table +
                  " VALUES ('mine'); SELECT 'made'"),
              "made");
    const auto run =
        RunProgram(kTool, {"--archive", server.Uri(), kSamples + "/pass-2026-10-14a.kss"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "orvinel-export: " + server.Uri() +
                           ": the database holds tables that are not an Orvinel archive's (" +
                           table + "); it was left as it is\n");
    EXPECT_EQ(Ask(std::string("SELECT string_agg(note, ',') FROM ") + table), "mine");
    EXPECT_EQ(Ask("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "1");
    Ask(std::string("DROP TABLE ") + table + "; SELECT 1");
  }
}

TEST_F(ArchiveServer, ReadingADatabaseWithoutAnArchiveMakesNone) {
  const auto run = RunProgram(kTool, {"--from-archive", server.Uri()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "orvinel-export: " + server.Uri() + ": the database holds no Orvinel archive\n");
  EXPECT_EQ(Ask("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}

bool WaitUntil(const std::function<bool()>& done) {
  // A minute at most, so that what never comes fails the test.
  for (int tries = 0; tries < 3000 && !done(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done();
}

TEST_F(ArchiveServer, AServerStoppedAndStartedDuringAPassLosesAndDoublesNothing) {
  testing::KissServer kiss;
  const std::string err = dir.Path("err");
  const pid_t tool =
      testing::StartProgram(kTool,
                            {"--connect", "127.0.0.1:" + std::to_string(kiss.Port()), "--record",
                             dir.Path("pass.kss"), "--archive", server.Uri()},
                            dir.Path("out"), err);
  kiss.Send(testing::ServerStream(1, 10));
  ASSERT_TRUE(WaitUntil([&] { return Ask("SELECT count(*) FROM records") == "10"; }))
      << testing::ReadAll(err);
  ASSERT_TRUE(server.Stop());
  kiss.Send(testing::ServerStream(11, 10));
  ASSERT_TRUE(WaitUntil([&] {
    return testing::ReadAll(err).find("the records are held until it can be written") !=
           std::string::npos;
  })) << testing::ReadAll(err);
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(WaitUntil([&] { return Ask("SELECT count(*) FROM records") == "20"; }))
      << testing::ReadAll(err);
  ::kill(tool, SIGINT);
  EXPECT_EQ(testing::WaitForExit(tool), 0) << testing::ReadAll(err);
  EXPECT_EQ(Ask("SELECT sum(receptions) FROM records"), "20");
  EXPECT_NE(testing::ReadAll(err).find(" can be written again; the records held are archived"),
            std::string::npos)
      << testing::ReadAll(err);
}

TEST(ArchiveUri, IsShownWithoutItsPassword) {
  EXPECT_EQ(OpenArchive("postgresql://ann:secret@127.0.0.1:1/db?connect_timeout=1")
                .failure()
                ->rfind("postgresql://ann@127.0.0.1:1/db?connect_timeout=1: ", 0),
            0u);
}

TEST(ArchiveUri, NoMessageShowsThePasswordOfAUriTheLibraryCannotRead) {
  struct Case {
    std::string uri;
    std::string told;  // after "orvinel-export: "
  };
  const Case cases[] = {
      {"postgresql://tester:S3cretPW@[::1/arch",
       "postgresql://tester@[::1/arch: end of string reached when looking for matching \"]\" in "
       "IPv6 host address in URI: \"postgresql://tester@[::1/arch\"\n"},
      {"postgresql://tester:S3cret%zzPW@127.0.0.1:1/arch",
       "postgresql://tester@127.0.0.1:1/arch: invalid percent-encoded token: \"********\"\n"},
      {"postgresql://tester@127.0.0.1:1/arch?password=S3cret%zzPW",
       "postgresql://tester@127.0.0.1:1/arch: invalid percent-encoded token: \"********\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    for (const char* option : {"--archive", "--from-archive"}) {
      std::vector<std::string> arguments = {std::string(option) + "=" + c.uri};
      if (std::string(option) == "--archive")
        arguments.push_back(kSamples + "/pass-2026-10-14a.kss");
      const auto run = RunProgram(kTool, arguments);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "orvinel-export: " + c.told);
      EXPECT_EQ(run.err.find("S3cret"), std::string::npos);
    }
  }
}

TEST(ArchiveUri, AServerThatAcceptsAndNeverAnswersIsGivenUp) {
  const testing::SilentServer server;  // the system takes the connection; nobody answers
  const std::string uri =
      "postgresql://ann:secret@127.0.0.1:" + std::to_string(server.Port()) + "/db";
  const auto opened = OpenArchive(uri);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.failure()->find("timeout expired"), std::string::npos) << *opened.failure();
  EXPECT_EQ(opened.failure()->find("secret"), std::string::npos);
}

}  // namespace
}  // namespace orvinel
