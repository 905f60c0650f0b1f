// The main window's controls grown to the longest texts they show: the
// layout's twips were made for a narrower font than Linux desktops have.
#include <QDateTime>

#include "main_window.h"
#include "regional.h"
#include "text_fit.h"

namespace orvinel {
namespace {

// The longest texts the Parts allow a value box: a ten-digit clock and a
// value with a sign and a decimal of either separator.
const QStringList kLongestValues = {QStringLiteral("1791966658"), QStringLiteral("-12345678.9"),
                                    QStringLiteral("-12345678,9"), QStringLiteral("9999999999")};
const QString kLongestCounter = QStringLiteral("#1000 / 1000");

// The widest on-board date the locale writes: every month, a two-digit day,
// a morning and an evening time.
QString WidestDateTimeText(const QLabel* label) {
  QString widest;
  int widestWidth = 0;
  for (int month = 1; month <= 12; ++month)
    for (const int hour : {10, 22}) {
      const QString text =
          DateTimeText(QDateTime(QDate(2028, month, 28), QTime(hour, 58, 58), Qt::UTC));
      const int width = LabelWidthFor(label, text);
      if (width > widestWidth) {
        widest = text;
        widestWidth = width;
      }
    }
  return widest;
}

}  // namespace

void MainWindow::FitTexts(const Twips& twips) {
  QWidget* client = centralWidget();
  panel_->FitValues(kLongestValues);
  const int grow = std::max(0, panel_->RequiredWidth() - client->width());
  if (grow > 0) {
    // The window grows; what spans it grows along, what sits at its right moves.
    client->setFixedWidth(client->width() + grow);
    panel_->resize(client->width(), panel_->height());
    for (QWidget* wide : {static_cast<QWidget*>(frameLog_), static_cast<QWidget*>(chartFrame_),
                          static_cast<QWidget*>(chart_), static_cast<QWidget*>(statistics_)})
      wide->resize(wide->width() + grow, wide->height());
    for (QWidget* right : {static_cast<QWidget*>(barsCheck_), static_cast<QWidget*>(counter_),
                           static_cast<QWidget*>(browser_), static_cast<QWidget*>(rxTimeLabel_),
                           static_cast<QWidget*>(rxTimeCaption_)})
      right->move(right->x() + grow, right->y());
  }

  // The counter grows leftwards; the status line gives it room.
  WidenKeepingRight(counter_, LineBoxWidthFor(counter_, kLongestCounter));
  status_->resize(counter_->x() - twips(120) - status_->x(), status_->height());

  // The on-board date grows for the widest date of the locale.
  obcTimeLabel_->setText(WidestDateTimeText(obcTimeLabel_));
  FitTimeLabels();
  obcTimeLabel_->clear();
  obcTimeLabel_->setToolTip(QString());
}

void MainWindow::FitTimeLabels() {
  // Each grows leftwards up to the caption before it, then rightwards up to
  // the next caption or the edge.
  constexpr int gap = 4;
  FitLabelKeepingRight(obcTimeLabel_, obcTimeCaption_->geometry().right() + 1 + gap,
                       rxTimeCaption_->x() - 1 - gap);
  FitLabelKeepingRight(rxTimeLabel_, rxTimeCaption_->geometry().right() + 1 + gap,
                       centralWidget()->width() - 1 - gap);
}

}  // namespace orvinel
