#pragma once

#include <QColor>
#include <QString>
#include <ostream>

// Readable QStrings and colours in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& color, std::ostream* out) {
  *out << color.name().toStdString();
}
