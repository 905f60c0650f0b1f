/*
 * Turns the on-board clock's plain seconds into dates and formats dates and numbers by the user's
 * locale.
 */
#include "regional.h"

#include <cmath>

namespace orvinel {
namespace {

// The long time format less its zone field ("t"), which the on-board clock
// does not have.
QString TimeFormatWithoutZone(const QLocale& locale) {
  // Unquoted 't' characters are dropped and quoted ones kept; a format such as "HH:mm:ss t"
  // becomes "HH:mm:ss ", which simplified() trims.
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') continue;
    result += c;
  }
  return result.simplified();
}

}  // namespace

char DecimalSeparator(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // A separator longer than one character, or beyond Latin-1, falls back to '.'.
  if (point.size() == 1 && point[0].unicode() < 256) return static_cast<char>(point[0].unicode());
  return '.';
}

std::optional<QDateTime> UnixToDate(double seconds) {
  constexpr double kLastSecond = 253402300799.0;   // 9999-12-31 23:59:59
  constexpr double kFirstSecond = -62135596800.0;  // 0001-01-01 00:00:00
  if (!std::isfinite(seconds)) return std::nullopt;
  // Rounds to the nearest second before the bounds check, so 1.6 becomes 2.
  const double whole = std::round(seconds);
  if (whole < kFirstSecond || whole > kLastSecond) return std::nullopt;
  // Counts from a UTC epoch so that addSecs meets no zone offsets or daylight-saving jumps.
  const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime result = epoch.addSecs(static_cast<qint64>(whole));
  if (!result.isValid()) return std::nullopt;
  return result;
}

QString DateTimeText(const QDateTime& dateTime, const QLocale& locale) {
  const QString date = locale.toString(dateTime.date(), QLocale::ShortFormat);
  // Exactly midnight gives the date alone, with no time appended.
  if (dateTime.time() == QTime(0, 0)) return date;
  return date + u' ' + locale.toString(dateTime.time(), TimeFormatWithoutZone(locale));
}

}  // namespace orvinel
