#include "channel_panel.h"

#include <algorithm>

#include "colors.h"
#include "text_fit.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Where channel k sits, three to a row: row 0 runs left to right, the rows
// after it right to left.
struct Cell {
  int row;
  int column;
};
constexpr Cell CellOf(int k) {
  const int row = k / 3;
  return {row, row == 0 ? k % 3 : 2 - k % 3};
}
constexpr int kFirstRowTop = 2160;
constexpr int kRowTwips = 240;
constexpr int kBoxTwips = 735;
constexpr int kUnitGapTwips = 30;
constexpr int kRightMarginTwips = 210;  // the grid's last unit ends 210 twips before the edge
constexpr int kButtonLefts[] = {120, 3600, 7080};
constexpr int kBoxLefts[] = {2160, 5640, 9120};
constexpr int kUnitLefts[] = {3000, 6480, 9960};

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  SetColor(widget, role, color);
  widget->setAutoFillBackground(true);
}

}  // namespace

ChannelPanel::ChannelPanel(const Twips& twips, QWidget* parent) : QWidget(parent), twips_(twips) {
  for (int k = 0; k < kChannelCount; ++k) {
    const Cell cell = CellOf(k);
    const int top = kFirstRowTop + kRowTwips * cell.row - kTopTwips;

    auto* option = new QRadioButton(QStringLiteral("Option1"), this);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(k));
    option->setGeometry(twips.Rect(kButtonLefts[cell.column], top, 1935, 255));
    SetBackground(option, QPalette::Window, kGrey);
    group_.addButton(option, k);
    channelButtons_[k] = option;

    auto* value = new QLineEdit(this);
    value->setObjectName(QStringLiteral("Text1(%1)").arg(k));
    value->setGeometry(twips.Rect(kBoxLefts[cell.column], top, kBoxTwips, 285));
    value->setReadOnly(true);
    value->setTextMargins(-1, 0, -1, 0);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetBackground(value, QPalette::Base, kGrey);
    values_[k] = value;

    auto* unit = new QLabel(this);
    unit->setObjectName(QStringLiteral("Label2(%1)").arg(k));
    unit->setGeometry(twips.Rect(kUnitLefts[cell.column], top, 375, 255));
    SetBackground(unit, QPalette::Window, kGrey);
    units_[k] = unit;
  }
  connect(&group_, &QButtonGroup::idClicked, this, &ChannelPanel::ChannelChosen);
}

void ChannelPanel::FitValues(const QStringList& longest) {
  int boxWidth = twips_(kBoxTwips);
  for (const QString& text : longest)
    boxWidth = std::max(boxWidth, LineBoxWidthFor(values_[0], text));
  const int gap = twips_(kUnitGapTwips);
  // Each column moves right by what the columns left of it have grown.
  int shift = 0;
  for (int column = 0; column < 3; ++column) {
    const int unitLeft = std::max(twips_(kUnitLefts[column]) + shift,
                                  twips_(kBoxLefts[column]) + shift + boxWidth + gap);
    for (int k = 0; k < kChannelCount; ++k) {
      if (CellOf(k).column != column) continue;
      channelButtons_[k]->move(twips_(kButtonLefts[column]) + shift, channelButtons_[k]->y());
      values_[k]->setGeometry(twips_(kBoxLefts[column]) + shift, values_[k]->y(), boxWidth,
                              values_[k]->height());
      units_[k]->move(unitLeft, units_[k]->y());
    }
    shift = unitLeft - twips_(kUnitLefts[column]);
  }
}

int ChannelPanel::RequiredWidth() const {
  int right = 0;
  for (const QLabel* unit : units_) right = std::max(right, unit->geometry().right() + 1);
  return right + twips_(kRightMarginTwips);
}

void ChannelPanel::ClearChannelButton(int k) {
  if (!channelButtons_[k]->isChecked()) return;
  group_.setExclusive(false);
  channelButtons_[k]->setChecked(false);
  group_.setExclusive(true);
}

void ChannelPanel::SetValueText(int k, const QString& text) {
  values_[k]->setText(text);
  values_[k]->setCursorPosition(0);
  values_[k]->setToolTip(text);  // the whole value where the box is too narrow
}

void ChannelPanel::SetValueBackground(int k, const QColor& color) {
  SetBackground(values_[k], QPalette::Base, color);
}

}  // namespace orvinel
