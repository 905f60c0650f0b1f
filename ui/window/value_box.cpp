/*
 * A line edit that, while a limit level is set, shows a bold font and draws a frame in the level's
 * colour over its normal painting.
 */
#include "value_box.h"

#include <QPainter>

#include "colors.h"

namespace orvinel {
namespace {

constexpr int kFrameWidth = 2;

}  // namespace

ValueBox::ValueBox(QWidget* parent) : QLineEdit(parent) {}

void ValueBox::SetLimitMark(std::optional<LimitLevel> level, const QString& crossing) {
  // The font and repaint change only when the level does.
  if (level_ != level) {
    level_ = level;
    QFont bold = font();
    bold.setBold(level.has_value());
    setFont(bold);
    update();
  }
  setAccessibleDescription(crossing);
  if (level) setToolTip(crossing);
}

void ValueBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!level_) return;
  QPainter painter(this);
  QPen pen(LimitColor(*level_), kFrameWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  // The rectangle is inset by half the pen width so the whole frame stays inside the widget.
  painter.drawRect(QRectF(rect()).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0,
                                           -kFrameWidth / 2.0));
}

}  // namespace orvinel
