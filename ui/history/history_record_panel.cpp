/*
 * Builds the History window's side panel as a form of selectable labels: one row for the reception
 * time, one per channel of the channel schema, and one for the station. Show fills every row from
 * an archived beacon, writing numbers with the user's decimal separator and adding the channel's
 * unit. StationText is static, so the window can also add the same wording to a plot's tip.
 */
#include "history_record_panel.h"

#include <QFormLayout>

#include "channel_schema.h"
#include "number_text.h"
#include "regional.h"
#include "widget_look.h"

namespace orvinel {

HistoryRecordPanel::HistoryRecordPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("HistoryRecord"));
  setAccessibleName(QStringLiteral("Beacon clicked"));
  auto* form = new QFormLayout(this);
  auto* title = new QLabel(QStringLiteral("Click a single beacon in a plot to see it here."), this);
  title->setWordWrap(true);
  form->addRow(title);
  // Each row's value label takes the caption as its accessible name, which lets screen readers and
  // tests find a row by its caption; the label pointer is returned so it can be stored.
  const auto row = [this, form](const QString& caption) {
    auto* value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAccessibleName(caption);
    form->addRow(caption + u':', value);
    return value;
  };
  received_ = row(QStringLiteral("RX Time"));
  // Channel 0 gets a row here too, but Show fills it with the satellite's identity as text rather
  // than with a number.
  for (int k = 0; k < kChannelCount; ++k) values_[k] = row(Latin1(Channel(k).caption));
  station_ = row(QStringLiteral("Station"));
  setMinimumWidth(220);
}

void HistoryRecordPanel::Show(const ArchivedBeacon& beacon) {
  const char separator = DecimalSeparator();
  received_->setText(Latin1(beacon.record.RxTime) + QStringLiteral(" UTC"));
  values_[0]->setText(Latin1(beacon.record.SatId));
  // From channel 1 on, each value goes through NumberText with the separator read once above.
  for (int k = 1; k < kChannelCount; ++k) {
    QString text = Latin1(NumberText(beacon.record.Value(k), separator));
    // A unit is added only when the schema gives one, after a single space; a channel without a
    // unit shows the bare number.
    if (!Channel(k).unit.empty()) text += u' ' + Latin1(Channel(k).unit);
    values_[k]->setText(text);
  }
  station_->setText(StationText(beacon));
}

QString HistoryRecordPanel::StationText(const ArchivedBeacon& beacon) {
  // Only exactly one reception takes the singular; any other count, zero included, reads "%1
  // receptions".
  return QString::fromStdString(beacon.station) +
         (beacon.receptions == 1 ? QStringLiteral(", 1 reception")
                                 : QStringLiteral(", %1 receptions").arg(beacon.receptions));
}

}  // namespace orvinel
