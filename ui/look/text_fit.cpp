#include "text_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace orvinel {
namespace {

constexpr int kLineEditMargin = 2;  // QLineEdit keeps this on each side of its text

}  // namespace

int LineBoxWidthFor(const QLineEdit* box, const QString& text) {
  const QMargins margins = box->textMargins();
  const int inner = box->fontMetrics().horizontalAdvance(text) + 2 * kLineEditMargin +
                    margins.left() + margins.right() + 1;  // and the text cursor
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  return box->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box->height()), box)
      .width();
}

int LabelWidthFor(const QLabel* label, const QString& text) {
  const QMargins margins = label->contentsMargins();
  return label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + label->indent() +
         margins.left() + margins.right() + 2 * label->frameWidth() + 1;
}

void WidenKeepingLeft(QWidget* widget, int width) {
  if (width > widget->width()) widget->resize(width, widget->height());
}

void WidenKeepingRight(QWidget* widget, int width) {
  if (width <= widget->width()) return;
  const QRect place = widget->geometry();
  widget->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
}

void FitLabelKeepingRight(QLabel* label, int leftLimit, int rightLimit) {
  const int needed = LabelWidthFor(label, label->text());
  const QRect place = label->geometry();
  if (needed > place.width()) {
    const int right = std::clamp(leftLimit + needed - 1, place.right(), rightLimit);
    const int left = std::max(leftLimit, right + 1 - needed);
    label->setGeometry(left, place.top(), right + 1 - left, place.height());
  }
  label->setToolTip(needed > label->width() ? label->text() : QString());
}

}  // namespace orvinel
