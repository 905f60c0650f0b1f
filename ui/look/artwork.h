#pragma once

#include <QIcon>
#include <QImage>

namespace orvinel {

// The program's icon: a small satellite with two wings of solar cells,
// drawn at start-up so no image file has to travel with the program.
QIcon AppIcon();
// The same icon at one size, for the icon theme of the desktop.
QImage IconImage(int size);

// The about window's picture: a greyscale view of a small satellite on the
// integration bench, 308 x 158 pixels, drawn here rather than stored.
QImage SatellitePicture();

}  // namespace orvinel
