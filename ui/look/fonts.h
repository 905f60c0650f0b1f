#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace orvinel {

// The named font where the machine has it, else the platform's font of the
// given kind, at the same size and weight.
QFont NamedFontOr(const QString& family, qreal points, QFont::Weight weight,
                  QFontDatabase::SystemFont fallback = QFontDatabase::GeneralFont);

}  // namespace orvinel
