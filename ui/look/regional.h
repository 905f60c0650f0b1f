#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace orvinel {

// The decimal separator of the user's regional settings as one byte, the form
// the exports write; "." where the locale's separator is not a Latin-1 character.
char DecimalSeparator(const QLocale& locale = QLocale());

// The date-time that lies `seconds` plain seconds after 1970-01-01 00:00:00,
// with no time zone and no daylight saving; nothing outside years 1 to 9999.
std::optional<QDateTime> UnixToDate(double seconds);

// The locale's short date, a blank and its time with seconds but no zone
// name; a time of exactly midnight gives the date alone.
QString DateTimeText(const QDateTime& dateTime, const QLocale& locale = QLocale());

}  // namespace orvinel
