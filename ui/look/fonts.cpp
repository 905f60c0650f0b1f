/*
 * Picks a font family by name, matched case-insensitively against the installed families, or else
 * a platform system font; size and weight are then set on whichever font was chosen.
 */
#include "fonts.h"

#include <QStringList>

namespace orvinel {

QFont NamedFontOr(const QString& family, qreal points, QFont::Weight weight,
                  QFontDatabase::SystemFont fallback) {
  QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                   ? QFont(family)
                   : QFontDatabase::systemFont(fallback);
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

}  // namespace orvinel
