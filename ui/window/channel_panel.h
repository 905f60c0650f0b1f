#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "store.h"
#include "tipped_label.h"
#include "twips.h"
#include "value_box.h"

namespace orvinel {

// The record on display: the three-by-three grid of channels, per channel an
// option button Option1(k), a read-only value box Text1(k) and a unit label
// Label2(k), and below it the record's on-board and reception times. The
// grid's three columns share the width the window gives the panel.
class ChannelPanel : public QWidget {
  Q_OBJECT

 public:
  ChannelPanel(const Twips& twips, QWidget* parent);

  QRadioButton* ChannelButton(int k) const { return channelButtons_[k]; }
  ValueBox* Value(int k) const { return values_[k]; }
  QLabel* Unit(int k) const { return units_[k]; }
  QLabel* ObcTime() const { return obcTime_; }
  QLabel* RxTime() const { return rxTime_; }

  // Clears an option button without a click; the group would refuse to clear
  // its checked button.
  void ClearChannelButton(int k);
  void SetValueBackground(int k, const QColor& color);
  // Shows a value from its first character; the whole value is its tooltip
  // unless the value is beyond a limit, which is told there instead.
  void SetValueText(int k, const QString& text);
  // Marks a value beyond a limit, or clears the mark (no crossing).
  void SetLimitMark(int k, std::optional<LimitLevel> level, const QString& crossing);
  // A time wider than its room is whole in its tooltip.
  void SetTimes(const QString& obcTime, const QString& rxTime);

 signals:
  void ChannelChosen(int index);

 private:
  void BuildChannels(const Twips& twips);
  void BuildTimes(const Twips& twips);

  QButtonGroup group_;
  PerChannel<QRadioButton*> channelButtons_{};
  PerChannel<ValueBox*> values_{};
  PerChannel<QLabel*> units_{};
  TippedLabel* obcTime_;
  TippedLabel* rxTime_;
};

}  // namespace orvinel
