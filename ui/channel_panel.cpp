/*
 * Builds one cell per channel: a radio button, a read-only value box and a unit label, placed
 * through the twips converter at the row and column kCells gives. All the buttons join one
 * exclusive QButtonGroup under the id k, and its idClicked reaches OptionClicked. ClearOption,
 * SetValueText and SetValueBackground then change a single cell by that same index.
 */
#include "channel_panel.h"

#include "colors.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Where channel k sits: row 0 runs left to right, rows 1 and 2 right to left.
struct Cell {
  int row;
  int column;
};
// Channel 3 sits at row 1, column 2, right under channel 2, so the order snakes back along the
// second row.
constexpr PerChannel<Cell> kCells = {{{
    {0, 0},
    {0, 1},
    {0, 2},  // Sat ID, OBC Time, Uptime
    {1, 2},
    {1, 1},
    {1, 0},  // Battery Volt, Solar Curr, Battery Curr
    {2, 2},
    {2, 1},
    {2, 0},  // OBC Temp, EPS Temp, runnig Mode
}}};
constexpr int kRowTops[] = {2160, 2400, 2640};
constexpr int kButtonLefts[] = {120, 3600, 7080};
constexpr int kBoxLefts[] = {2160, 5640, 9120};
constexpr int kUnitLefts[] = {3000, 6480, 9960};

// Without auto-fill the palette colour is not painted behind the widget.
void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  SetColor(widget, role, color);
  widget->setAutoFillBackground(true);
}

}  // namespace

ChannelPanel::ChannelPanel(const Twips& twips, QWidget* parent) : QWidget(parent) {
  for (int k = 0; k < kChannelCount; ++k) {
    const Cell cell = kCells[k];
    // The row tops are taken relative to the panel by subtracting kTopTwips.
    const int top = kRowTops[cell.row] - kTopTwips;

    auto* option = new QRadioButton(QStringLiteral("Option1"), this);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(k));
    option->setGeometry(twips.Rect(kButtonLefts[cell.column], top, 1935, 255));
    SetBackground(option, QPalette::Window, kGrey);
    group_.addButton(option, k);
    options_[k] = option;

    auto* value = new QLineEdit(this);
    value->setObjectName(QStringLiteral("Text1(%1)").arg(k));
    value->setGeometry(twips.Rect(kBoxLefts[cell.column], top, 735, 285));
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
  connect(&group_, &QButtonGroup::idClicked, this, &ChannelPanel::OptionClicked);
}

void ChannelPanel::ClearOption(int k) {
  // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
  // off for the change and back on afterwards. This leaves no option checked.
  if (!options_[k]->isChecked()) return;
  group_.setExclusive(false);
  options_[k]->setChecked(false);
  group_.setExclusive(true);
}

void ChannelPanel::SetValueText(int k, const QString& text) {
  values_[k]->setText(text);
  // Shows the start of a long value rather than its end.
  values_[k]->setCursorPosition(0);
  values_[k]->setToolTip(text);  // the whole value where the box is too narrow
}

void ChannelPanel::SetValueBackground(int k, const QColor& color) {
  SetBackground(values_[k], QPalette::Base, color);
}

}  // namespace orvinel
