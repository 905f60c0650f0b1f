/*
 * A hidden, framed box is kept over its parent's whole client area. It watches the parent's
 * resizes to refit, and holds a white RGB32 image the size of its inner area. CopyFrom paints a
 * grab of a widget into that image.
 */
#include "snapshot_surface.h"

#include <QEvent>
#include <QPainter>

namespace orvinel {

SnapshotSurface::SnapshotSurface(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Picture2"));
  // A picture box's single border: the inner area is a little smaller.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  hide();
  FitTo(parent->size());
  parent->installEventFilter(this);
}

bool SnapshotSurface::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) FitTo(parentWidget()->size());
  return QFrame::eventFilter(watched, event);
}

void SnapshotSurface::FitTo(const QSize& clientSize) {
  setGeometry(QRect(QPoint(0, 0), clientSize));
  const QSize inner = contentsRect().size();
  // The image is only rebuilt when the inner size changes, so a copied picture survives moves and
  // same-size resizes.
  if (image_.size() != inner) {
    image_ = QImage(inner, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
}

void SnapshotSurface::CopyFrom(QWidget* source) {
  const QPixmap shown = source->grab(QRect(QPoint(0, 0), image_.size()));
  QPainter painter(&image_);
  // Source mode replaces the image's pixels instead of blending the grab over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawPixmap(0, 0, shown);
}

}  // namespace orvinel
