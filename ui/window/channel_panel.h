#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "store.h"
#include "twips.h"

namespace orvinel {

// The three-by-three grid of channels: per channel an option button
// Option1(k), a read-only value box Text1(k) and a unit label Label2(k).
class ChannelPanel : public QWidget {
  Q_OBJECT

 public:
  // The panel spans the client area's width from the grid's first row down.
  static constexpr int kTopTwips = 2160;

  ChannelPanel(const Twips& twips, QWidget* parent);

  QRadioButton* ChannelButton(int k) const { return channelButtons_[k]; }
  QLineEdit* Value(int k) const { return values_[k]; }
  QLabel* Unit(int k) const { return units_[k]; }

  // Clears an option button without a click; the group would refuse to clear
  // its checked button.
  void ClearChannelButton(int k);
  void SetValueBackground(int k, const QColor& color);
  // Shows a value from its first character; the whole value is its tooltip.
  void SetValueText(int k, const QString& text);

  // Widens the value boxes to the longest of these texts, each keeping its
  // left edge; the unit labels and the cells to their right move along.
  void FitValues(const QStringList& longest);
  // The width the grid takes, its right margin included.
  int RequiredWidth() const;

 signals:
  void ChannelChosen(int index);

 private:
  Twips twips_;
  QButtonGroup group_;
  PerChannel<QRadioButton*> channelButtons_{};
  PerChannel<QLineEdit*> values_{};
  PerChannel<QLabel*> units_{};
};

}  // namespace orvinel
