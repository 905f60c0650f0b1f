#pragma once

#include <QColor>
#include <QImage>

namespace orvinel {

// The picture as the outside converter is asked to make it ("-colors 256
// -transpcolor 240 240 240"): at most 256 colours, the most frequent of the
// picture, and the window's grey, which stays exact, transparent.
QImage PngPicture(const QImage& picture, const QColor& transparent);

}  // namespace orvinel
