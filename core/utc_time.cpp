/*
 * Converts between milliseconds since 1970 and "YYYY-MM-DD HH:MM:SS" UTC text through a count of
 * days. The days are split into 400-year eras of 146097 days whose years start in March, so a leap
 * day is the last day of its year. Parsing checks the text's shape and ranges, then turns the date
 * into days and back, refusing any date that does not come back unchanged.
 */
#include "utc_time.h"

#include <cstdio>

namespace orvinel {
namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  // After this shift, day 0 is 0000-03-01. For 1970-01-01 (days 0) the steps give era 4, dayOfEra
  // 135080, yearOfEra 369, dayOfYear 306 and shifted month 10, hence month 1, day 1 and year 369 +
  // 1600 + 1 = 1970.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the era's leap days before this day, so that whole 365-day years remain to divide.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// A civil date to days since 1970-01-01, the inverse of CivilFromDays.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February belong to the previous March-based year, as in CivilFromDays.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Reads count decimal digits from at; the caller has already checked the length, so every index
// lies inside text.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

}  // namespace

void AssignUtcText(std::string& out, std::uint64_t milliseconds) {
  const std::int64_t seconds = static_cast<std::int64_t>(milliseconds / 1000);
  const std::int64_t days = seconds / 86400;
  const int secondOfDay = static_cast<int>(seconds % 86400);
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, year, month, day);
  if (year > 9999) {  // more digits than the usual four
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%lld-%02d-%02d %02d:%02d:%02d",
                                     static_cast<long long>(year), month, day, secondOfDay / 3600,
                                     secondOfDay / 60 % 60, secondOfDay % 60);
    out.assign(text, static_cast<std::size_t>(length));
    return;
  }
  // Digit by digit: a capture has a timestamp before every frame.
  char text[] = "0000-00-00 00:00:00";
  const auto two = [&text](std::size_t at, int n) {
    text[at] = static_cast<char>('0' + n / 10);
    text[at + 1] = static_cast<char>('0' + n % 10);
  };
  // Writes the century, then the year within it: 2026 gives 20 and 26.
  two(0, static_cast<int>(year / 100));
  two(2, static_cast<int>(year % 100));
  two(5, month);
  two(8, day);
  two(11, secondOfDay / 3600);
  two(14, secondOfDay / 60 % 60);
  two(17, secondOfDay % 60);
  out.assign(text, sizeof text - 1);
}

std::string UtcTextFromMilliseconds(std::uint64_t milliseconds) {
  std::string text;
  AssignUtcText(text, milliseconds);
  return text;
}

std::optional<std::int64_t> MillisecondsFromUtcText(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  // Only the separators are compared here; positions holding 0 in the shape are digits, which
  // Digits checks below.
  for (std::size_t k = 0; k < kShape.size(); ++k)
    if (kShape[k] != '0' && text[k] != kShape[k]) return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, month, day);
  // A day past the month's end comes back as another date: not one of ours.
  std::int64_t backYear = 0;
  int backMonth = 0, backDay = 0;
  // 2023-02-30 turns into a day that reads back as 2023-03-02, so the month differs and the text
  // is refused.
  CivilFromDays(days, backYear, backMonth, backDay);
  if (backMonth != month || backDay != day) return std::nullopt;
  // 1970-01-02 00:00:01 gives (1 × 24 × 60) × 60000 + 1000 = 86401000.
  return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000;
}

}  // namespace orvinel
