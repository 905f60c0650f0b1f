/*
 * Paints the program's artwork with QPainter at run time rather than loading image files.
 * IconImage draws a satellite on a transparent square in a fixed 64-unit grid that is scaled to
 * the requested size, and AppIcon collects that drawing at six sizes into one QIcon.
 * SatellitePicture paints a fixed 308 x 158 scene in colour and converts it to greyscale as its
 * last step.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace orvinel {

QImage IconImage(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 64 x 64 design grid onto the requested size; for size 32 each unit is half a pixel,
  // so the arc rectangle at x 34 starts at pixel 17.
  painter.scale(size / 64.0, size / 64.0);

  // Signal arcs behind the satellite.
  painter.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 3, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arc angles in sixteenths of a degree, so 0 to 90 * 16 is the upper right quarter;
  // both rectangles are centred on (47, 15), which makes the two arcs concentric.
  painter.drawArc(QRectF(34, 2, 26, 26), 0 * 16, 90 * 16);
  painter.drawArc(QRectF(40, 8, 14, 14), 0 * 16, 90 * 16);

  // Solar wings with their cell grid.
  painter.save();
  // Later coordinates are relative to the body's centre at (32, 36) and tilted by the rotation, so
  // the wings and body are written as if upright.
  painter.translate(32, 36);
  painter.rotate(-30);
  const QColor cells(0x1A, 0x3A, 0x8C);
  for (const int side : {-1, 1}) {
    // The left wing spans x -30 to -8 and the right one 8 to 30, so each meets an edge of the
    // 16-unit body drawn at -8..8.
    const QRectF wing(side < 0 ? -30 : 8, -7, 22, 14);
    painter.setPen(QPen(QColor(0x90, 0xA4, 0xC8), 1));
    painter.setBrush(cells);
    painter.drawRect(wing);
    painter.drawLine(QPointF(wing.center().x(), wing.top()),
                     QPointF(wing.center().x(), wing.bottom()));
    // The wing runs from y -7 to 7, so y 0 is its middle; with the vertical line this splits each
    // wing into four cells.
    painter.drawLine(QPointF(wing.left(), 0), QPointF(wing.right(), 0));
  }
  // The body, a small cube, and its antenna.
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
  painter.setBrush(QColor(0xC8, 0xC8, 0xC8));
  painter.drawRect(QRectF(-8, -8, 16, 16));
  painter.drawLine(QPointF(0, -8), QPointF(0, -20));
  painter.setBrush(QColor(0xE5, 0x39, 0x35));
  painter.drawEllipse(QPointF(0, -21), 2.5, 2.5);
  // Undoes the translation and rotation along with the pen and brush saved above.
  painter.restore();
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  // Each size is painted at its own resolution rather than scaled from one large image, so small
  // icons keep their lines.
  for (const int size : {16, 24, 32, 48, 64, 128})
    icon.addPixmap(QPixmap::fromImage(IconImage(size)));
  return icon;
}

QImage SatellitePicture() {
  // RGB32 has no alpha, and nothing clears the image; the two fills below cover rows 0 to 110 and
  // 110 to 158, which is every pixel.
  QImage picture(308, 158, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);

  // Clean-room wall fading into the bench top.
  QLinearGradient wall(0, 0, 0, 110);
  wall.setColorAt(0, QColor(70, 70, 70));
  wall.setColorAt(1, QColor(150, 150, 150));
  painter.fillRect(0, 0, 308, 110, wall);
  QLinearGradient bench(0, 110, 0, 158);
  bench.setColorAt(0, QColor(200, 200, 200));
  bench.setColorAt(1, QColor(120, 120, 120));
  painter.fillRect(0, 110, 308, 48, bench);
  painter.setPen(QPen(QColor(90, 90, 90), 1));
  // Lines start at x -60 so that the first ones still cross the left edge; each rises 48 pixels
  // from the bottom edge to the wall while moving 60 to the right, with 34 pixels between lines.
  for (int x = -60; x < 308; x += 34) painter.drawLine(QPointF(x, 158), QPointF(x + 60, 110));

  // Shadow on the bench.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawEllipse(QRectF(100, 114, 140, 18));

  // The satellite: a cube in three faces, solar cells on the two visible sides.
  const QPointF frontTop[] = {{110, 40}, {180, 52}, {180, 122}, {110, 110}};
  const QPointF sideTop[] = {{180, 52}, {222, 34}, {222, 102}, {180, 122}};
  const QPointF top[] = {{110, 40}, {152, 24}, {222, 34}, {180, 52}};
  painter.setPen(QPen(QColor(40, 40, 40), 1.5));
  painter.setBrush(QColor(95, 95, 95));
  painter.drawPolygon(frontTop, 4);
  painter.setBrush(QColor(65, 65, 65));
  painter.drawPolygon(sideTop, 4);
  painter.setBrush(QColor(185, 185, 185));
  painter.drawPolygon(top, 4);

  painter.setPen(QPen(QColor(150, 150, 150), 0.8));
  // Row lines sit at quarters of each face's height; for row 1 (t = 0.25) the front line runs from
  // (110, 57.5) to (180, 69.5), and the side face uses 68 because its right edge spans 34 to 102.
  for (int row = 1; row < 4; ++row) {
    const double t = row / 4.0;
    painter.drawLine(QPointF(110, 40 + 70 * t), QPointF(180, 52 + 70 * t));
    painter.drawLine(QPointF(180, 52 + 70 * t), QPointF(222, 34 + 68 * t));
  }
  // Column lines sit at thirds of each face's width and follow the sloping edges; the side face's
  // top edge falls 18 (52 to 34) and its bottom edge falls 20 (122 to 102).
  for (int column = 1; column < 3; ++column) {
    const double t = column / 3.0;
    painter.drawLine(QPointF(110 + 70 * t, 40 + 12 * t), QPointF(110 + 70 * t, 110 + 12 * t));
    painter.drawLine(QPointF(180 + 42 * t, 52 - 18 * t), QPointF(180 + 42 * t, 122 - 20 * t));
  }

  // Tape-measure antennas and a camera lens on top.
  painter.setPen(QPen(QColor(225, 225, 225), 2));
  painter.drawLine(QPointF(152, 30), QPointF(60, 8));
  painter.drawLine(QPointF(200, 40), QPointF(290, 14));
  painter.setPen(QPen(QColor(30, 30, 30), 1));
  painter.setBrush(QColor(20, 20, 20));
  painter.drawEllipse(QPointF(166, 36), 7, 3.5);

  // Painting ends before the conversion, since otherwise the painter would stay active on the
  // image until it goes out of scope.
  painter.end();
  return picture.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace orvinel
