/*
 * Computes the pixel width a QLineEdit or QLabel needs to show a text whole, adding the margins,
 * frame and cursor room around the text's advance.
 */
#include "text_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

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
  // The frame width is given to the style only when the box draws a frame, so a frameless box adds
  // none.
  option.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  // The style adds its own frame and padding to the inner size; only the width is used, and the
  // box's current height is passed through.
  return box->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box->height()), box)
      .width();
}

int LabelWidthFor(const QLabel* label, const QString& text) {
  const QMargins margins = label->contentsMargins();
  // Sums the text's advance, the label's margin on both sides, its indent, contents margins, frame
  // on both sides, and one spare pixel.
  return label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + label->indent() +
         margins.left() + margins.right() + 2 * label->frameWidth() + 1;
}

}  // namespace orvinel
