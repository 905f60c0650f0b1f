#include "edge_group_box.h"

#include <QEvent>

namespace orvinel {

EdgeGroupBox::EdgeGroupBox(QWidget* parent) : QGroupBox(parent) {
  setContentsMargins(0, 0, 0, 0);
}

bool EdgeGroupBox::event(QEvent* event) {
  const bool handled = QGroupBox::event(event);
  // The box sets margins of its own for a new title, font or style.
  if (event->type() == QEvent::ContentsRectChange) setContentsMargins(0, 0, 0, 0);
  return handled;
}

}  // namespace orvinel
