/*
 * Draws the program icon in code. IconPixmap paints one square, transparent pixmap on a 64-unit
 * grid scaled to the size asked for, and AppIcon gathers six sizes of it into one QIcon.
 */
#include "artwork.h"

#include <QPainter>
#include <QPixmap>

namespace orvinel {
namespace {

QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 64-unit drawing onto the pixmap; at size 16 the factor is 0.25, so the 26-unit arc
  // box becomes 6.5 pixels.
  painter.scale(size / 64.0, size / 64.0);

  // Signal arcs behind the satellite.
  painter.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 3, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, so 0 to 90*16 draws a quarter circle.
  painter.drawArc(QRectF(34, 2, 26, 26), 0 * 16, 90 * 16);
  painter.drawArc(QRectF(40, 8, 14, 14), 0 * 16, 90 * 16);

  // Solar wings with their cell grid.
  painter.save();
  // The wings and body are drawn about their own centre, turned 30 degrees; the restore below
  // undoes this for nothing after it.
  painter.translate(32, 36);
  painter.rotate(-30);
  const QColor cells(0x1A, 0x3A, 0x8C);
  for (const int side : {-1, 1}) {
    // Side -1 spans x from -30 to -8 and side 1 from 8 to 30, leaving -8 to 8 for the body.
    const QRectF wing(side < 0 ? -30 : 8, -7, 22, 14);
    painter.setPen(QPen(QColor(0x90, 0xA4, 0xC8), 1));
    painter.setBrush(cells);
    painter.drawRect(wing);
    painter.drawLine(QPointF(wing.center().x(), wing.top()),
                     QPointF(wing.center().x(), wing.bottom()));
    painter.drawLine(QPointF(wing.left(), 0), QPointF(wing.right(), 0));
  }
  // The body, a small cube, and its antenna.
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
  painter.setBrush(QColor(0xC8, 0xC8, 0xC8));
  painter.drawRect(QRectF(-8, -8, 16, 16));
  painter.drawLine(QPointF(0, -8), QPointF(0, -20));
  painter.setBrush(QColor(0xE5, 0x39, 0x35));
  painter.drawEllipse(QPointF(0, -21), 2.5, 2.5);
  painter.restore();
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconPixmap(size));
  return icon;
}

}  // namespace orvinel
