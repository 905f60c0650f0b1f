#pragma once

#include <QtGlobal>
#include <cmath>

namespace orvinel {

// Sizes and distances are given in twips (1440 to the inch) and converted
// with the screen's logical resolution, so the window keeps its proportions.
class Twips {
 public:
  explicit Twips(qreal logicalDpi) : dpi_(logicalDpi) {}
  int operator()(int twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }
  // The pixels from one place to another: laid end to end, spans land each
  // edge where the place itself would, without rounding errors adding up.
  int Span(int from, int to) const { return (*this)(to) - (*this)(from); }
  qreal Dpi() const { return dpi_; }

 private:
  qreal dpi_;
};

}  // namespace orvinel
