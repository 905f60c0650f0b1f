/*
 * Widget helpers: one changes a single palette role on a copy of the widget's palette, the other
 * centres a window on the primary screen's available area.
 */
#include "widget_look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvinel {

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

void CentreOnScreen(QWidget* window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace orvinel
