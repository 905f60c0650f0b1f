#pragma once

#include <QColor>

namespace orvinel {

inline const QColor kGrey(240, 240, 240);  // the window's background
inline const QColor kSelectedYellow(255, 255, 192);
inline const QColor kStatusGrey(128, 128, 128);

}  // namespace orvinel
