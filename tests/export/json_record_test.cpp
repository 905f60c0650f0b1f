#include "json_record.h"

#include <gtest/gtest.h>

#include <string>

namespace orvinel {
namespace {

struct JsonCase {
  const char* name;
  std::string file;
  std::string rxTime;
  std::string satId;
  std::string head;  // the line up to the first number's key
};

class JsonLine : public ::testing::TestWithParam<JsonCase> {};

// A line is made in one buffer when its texts go in as they stand and onto
// the output piece by piece when they need escapes or are long; both give
// the same JSON.
TEST_P(JsonLine, HoldsEveryTextWholeAndEscaped) {
  const JsonCase& c = GetParam();
  TlmRecord record;
  record.RxTime = c.rxTime;
  record.SatId = c.satId;
  for (int k = 1; k < kChannelCount; ++k) record.Value(k) = k + 0.5;
  std::string out = "before\n";
  AppendJsonRecord(out, record, c.file);
  EXPECT_EQ(out, "before\n" + c.head +
                     ",\"obc_time\":1.5,\"uptime\":2.5,\"battery_volt\":3.5,\"solar_curr\":4.5,"
                     "\"battery_curr\":5.5,\"obc_temp\":6.5,\"eps_temp\":7.5,"
                     "\"running_mode\":8.5}\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonLine,
    ::testing::Values(
        JsonCase{"Plain", "pass.kss", "2026-10-14 08:31:00", "TY-4",
                 R"({"file":"pass.kss","rx_time":"2026-10-14 08:31:00","sat_id":"TY-4")"},
        JsonCase{"QuoteInTime", "p.kss", "08:31 \"x\"", "TY-4",
                 R"({"file":"p.kss","rx_time":"08:31 \"x\"","sat_id":"TY-4")"},
        JsonCase{"Latin1Satellite", "p.kss", "t", "TY-\xB5",
                 "{\"file\":\"p.kss\",\"rx_time\":\"t\",\"sat_id\":\"TY-\xC2\xB5\""},
        JsonCase{"LongName", std::string(600, 'a'), "t", "TY-4",
                 "{\"file\":\"" + std::string(600, 'a') + R"(","rx_time":"t","sat_id":"TY-4")"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvinel
