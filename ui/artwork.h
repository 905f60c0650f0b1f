#pragma once

#include <QIcon>

namespace orvinel {

// The program's icon: a small satellite with two wings of solar cells,
// drawn at start-up so no image file has to travel with the program.
QIcon AppIcon();

}  // namespace orvinel
