#pragma once

#include <QColor>
#include <QString>
#include <ostream>

// Readable QStrings and colours in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// And after << in a failure message.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}
inline void PrintTo(const QColor& color, std::ostream* out) {
  *out << color.name().toStdString();
}
