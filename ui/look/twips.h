#pragma once

#include <QRect>
#include <cmath>

namespace orvinel {

// Layout positions are given in twips (1440 to the inch) and converted with
// the screen's logical resolution, so the window keeps its proportions.
class Twips {
 public:
  explicit Twips(qreal logicalDpi) : dpi_(logicalDpi) {}
  int operator()(int twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }
  QRect Rect(int left, int top, int width, int height) const {
    return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
  }
  qreal Dpi() const { return dpi_; }

 private:
  qreal dpi_;
};

}  // namespace orvinel
