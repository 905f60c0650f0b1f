#pragma once

#include <QColor>

#include "channel_limits.h"

namespace orvinel {

inline const QColor kGrey(240, 240, 240);  // the window's background
inline const QColor kSelectedYellow(255, 255, 192);
inline const QColor kStatusGrey(128, 128, 128);
inline const QColor kSeriesBlue(0x1F, 0x5F, 0xBF);  // the chart's bars and line
inline const QColor kMarkOrange(0xE0, 0x7B, 0x00);  // the record on display on the chart

// A value beyond a limit: red, or a dark gold that neither the selected channel's
// pale yellow nor the chart's orange mark resembles.
inline QColor LimitColor(LimitLevel level) {
  return level == LimitLevel::Red ? QColor(200, 0, 0) : QColor(176, 144, 0);
}

}  // namespace orvinel
