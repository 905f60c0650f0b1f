/*
 * Checks TimeTicks, which picks and labels the marks of a time axis between two millisecond
 * instants: times of day with a date where the day changes, seconds for short spans, and days for
 * long ones. At turns a text into an instant, and Labels joins the tick labels into one string for
 * comparison.
 */
#include "time_axis.h"

#include <gtest/gtest.h>

#include "utc_time.h"

namespace orvinel {
namespace {

std::int64_t At(const char* text) {
  // Dereferences without a check, so each text given must parse.
  return *MillisecondsFromUtcText(text);
}

std::string Labels(const std::vector<TimeTick>& ticks) {
  std::string text;
  for (const TimeTick& tick : ticks) text += (text.empty() ? "" : " | ") + tick.label;
  return text;
}

TEST(TimeAxis, TheDateWhereTheDayChangesAndTheTimeOfDayWithin) {
  struct Case {
    const char* from;
    const char* until;
    // The room for labels; the marks shown may be fewer.
    int labels;
    const char* shown;
  };
  // In the first row, a span of ten minutes fifty seconds with room for six labels gives marks
  // every two minutes from 08:32, five in all.
  const Case cases[] = {
      // A pass: minutes, the first mark with its date.
      {"2026-10-16 08:31:10", "2026-10-16 08:42:00", 6,
       "2026-10-16 08:32 | 08:34 | 08:36 | 08:38 | 08:40"},
      // Seconds where the marks are closer than a minute.
      {"2026-10-16 08:31:10", "2026-10-16 08:32:00", 5,
       "2026-10-16 08:31:10 | 08:31:20 | 08:31:30 | 08:31:40 | 08:31:50"},
      // Across midnight: the new day named at its start.
      {"2026-10-16 18:00:00", "2026-10-17 06:00:00", 4,
       "2026-10-16 18:00 | 21:00 | 2026-10-17 | 03:00"},
      // A week: days.
      {"2026-10-12 00:00:00", "2026-10-19 00:00:00", 8,
       "2026-10-12 | 2026-10-13 | 2026-10-14 | 2026-10-15 | 2026-10-16 | 2026-10-17 | "
       "2026-10-18"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Labels(TimeTicks(At(c.from), At(c.until), c.labels)), c.shown) << c.from;
}

TEST(TimeAxis, NoMoreMarksThanLabelsFitWhateverTheSpan) {
  for (const std::int64_t span :
       {1000LL, 61000LL, 3600000LL * 30, 86400000LL * 400, 86400000LL * 3650})
    for (const int labels : {1, 3, 10}) {
      const std::vector<TimeTick> ticks =
          TimeTicks(At("2026-01-01 00:00:00"), At("2026-01-01 00:00:00") + span, labels);
      // Across spans from one second to ten years, the count may pass the number of labels by one,
      // never more.
      EXPECT_LE(static_cast<int>(ticks.size()), labels + 1) << span << " " << labels;
    }
  // An empty span, with both ends the same, gives no marks.
  EXPECT_TRUE(TimeTicks(5, 5, 10).empty());
}

}  // namespace
}  // namespace orvinel
