#pragma once

#include <QColor>
#include <QImage>
#include <QList>

namespace orvinel {

// The picture as the outside converter is asked to make it ("-colors 256
// -transpcolor 240 240 240"): at most 256 colours, the window's grey, which
// stays exact, transparent. The colours in `keep` that the picture holds stay
// exact too (a mark of a few pixels would be lost among the shades of the
// text); the rest are the most frequent of the picture.
QImage PngPicture(const QImage& picture, const QColor& transparent, const QList<QColor>& keep = {});

}  // namespace orvinel
