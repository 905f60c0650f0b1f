#include "channel_panel.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>

#include "colors.h"
#include "regional.h"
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

// The places of the first cell, in twips from the client area's top left;
// the cells of a row stand 3480 twips apart, the rows 240.
constexpr int kButtonLeft = 120;
constexpr int kButtonWidth = 1935;
constexpr int kBoxLeft = 2160;
constexpr int kBoxWidth = 735;
constexpr int kUnitLeft = 3000;
constexpr int kUnitWidth = 375;
constexpr int kUnitGap = 30;  // kept before a unit when its box has grown
constexpr int kNextCellLeft = 3600;
constexpr int kRightEdge = 10455;  // where the frame log and the chart end
constexpr int kFirstRowTop = 2160;
constexpr int kRowHeight = 240;
constexpr int kTimesTop = 3000;
constexpr int kTimesHeight = 255;
// The on-board time: caption, then its date ending here (right-aligned).
constexpr int kObcCaptionLeft = 3840;
constexpr int kObcDateRight = 6615;
constexpr int kObcDateWidth = 1815;
// The reception time: caption, gap, time; the time ends where the last
// unit's box does.
constexpr int kRxCaptionRight = 8055;
constexpr int kRxTimeLeft = 8280;
constexpr int kRxTimeWidth = 1935;
constexpr int kRxTimeRight = 10215;
constexpr int kCaptionWidth = 735;
constexpr int kLastUnitRight = 10335;

// The longest texts the decoding allows a value box: a ten-digit clock and a
// value with a sign and a decimal of either separator.
const QStringList kLongestValues = {QStringLiteral("1791966658"), QStringLiteral("-12345678.9"),
                                    QStringLiteral("-12345678,9"), QStringLiteral("9999999999")};

// The widest on-board date the locale writes: every month, a two-digit day,
// a morning and an evening time.
int WidestDateWidth(const QLabel* label) {
  int widest = 0;
  for (int month = 1; month <= 12; ++month)
    for (const int hour : {10, 22})
      widest = std::max(
          widest, LabelWidthFor(label, DateTimeText(QDateTime(QDate(2028, month, 28),
                                                              QTime(hour, 58, 58), Qt::UTC))));
  return widest;
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  SetColor(widget, role, color);
  widget->setAutoFillBackground(true);
}

TippedLabel* MakeTimeLabel(QWidget* parent, const char* name, const QString& text, int height) {
  auto* label = new TippedLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFixedHeight(height);
  return label;
}

}  // namespace

ChannelPanel::ChannelPanel(const Twips& twips, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, twips.Span(kLastUnitRight, kRightEdge), 0);
  grid->setHorizontalSpacing(twips.Span(kUnitLeft + kUnitWidth, kNextCellLeft));
  grid->setVerticalSpacing(0);
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  BuildChannels(twips);
  BuildTimes(twips);
  connect(&group_, &QButtonGroup::idClicked, this, &ChannelPanel::ChannelChosen);
}

void ChannelPanel::BuildChannels(const Twips& twips) {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int height = twips(kRowHeight);
  int boxWidth = twips(kBoxWidth);
  for (int k = 0; k < kChannelCount; ++k) {
    auto* option = new QRadioButton(QStringLiteral("Option1"), this);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(k));
    SetBackground(option, QPalette::Window, kGrey);
    group_.addButton(option, k);
    channelButtons_[k] = option;

    auto* value = new ValueBox(this);
    value->setObjectName(QStringLiteral("Text1(%1)").arg(k));
    value->setReadOnly(true);
    value->setTextMargins(-1, 0, -1, 0);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetBackground(value, QPalette::Base, kGrey);
    values_[k] = value;
    for (const QString& text : kLongestValues)
      boxWidth = std::max(boxWidth, LineBoxWidthFor(value, text));

    auto* unit = new QLabel(this);
    unit->setObjectName(QStringLiteral("Label2(%1)").arg(k));
    SetBackground(unit, QPalette::Window, kGrey);
    units_[k] = unit;
  }
  // A box grown for the longest values pushes its unit along.
  const int unitGap = std::max(twips(kUnitGap), twips.Span(kBoxLeft, kUnitLeft) - boxWidth);
  for (int k = 0; k < kChannelCount; ++k) {
    const Cell cell = CellOf(k);
    grid->setRowMinimumHeight(cell.row, twips.Span(kFirstRowTop + kRowHeight * cell.row,
                                                   kFirstRowTop + kRowHeight * (cell.row + 1)));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    channelButtons_[k]->setFixedSize(twips(kButtonWidth), height);
    values_[k]->setFixedSize(boxWidth, height);
    units_[k]->setFixedSize(twips(kUnitWidth), height);
    row->addWidget(channelButtons_[k]);
    row->addSpacing(twips.Span(kButtonLeft, kBoxLeft) - twips(kButtonWidth));
    row->addWidget(values_[k]);
    row->addSpacing(unitGap);
    row->addWidget(units_[k]);
    row->addStretch(1);
    grid->addLayout(row, cell.row, cell.column);
  }
}

void ChannelPanel::BuildTimes(const Twips& twips) {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int gridBottom = kFirstRowTop + 3 * kRowHeight;
  grid->setRowMinimumHeight(3, twips.Span(gridBottom, kTimesTop));
  const int height = twips.Span(kTimesTop, kTimesTop + kTimesHeight);

  // Under the middle column: the date keeps its right edge and grows
  // leftwards towards its caption.
  QLabel* obcCaption = MakeTimeLabel(this, "Label6", QStringLiteral("OBC Time"), height);
  obcTime_ = MakeTimeLabel(this, "Label5", QString(), height);
  obcTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int captionWidth = std::max(twips(kCaptionWidth), obcCaption->sizeHint().width());
  const int dateWidth = std::max(twips(kObcDateWidth), WidestDateWidth(obcTime_));
  constexpr int kLeastGap = 4;
  const int dateGap =
      std::max(kLeastGap, twips.Span(kObcCaptionLeft, kObcDateRight) - captionWidth - dateWidth);
  obcCaption->setFixedWidth(captionWidth);
  obcTime_->setMinimumWidth(dateWidth);
  auto* obc = new QHBoxLayout;
  obc->setSpacing(0);
  obc->addWidget(obcCaption);
  obc->addSpacing(dateGap);
  obc->addWidget(obcTime_);
  obc->addStretch(1);
  grid->addLayout(obc, 4, 1);

  // Under the right column, ending a little before its units.
  QLabel* rxCaption = MakeTimeLabel(this, "Label4", QStringLiteral("RX Time"), height);
  rxCaption->setMinimumWidth(twips(kCaptionWidth));
  rxTime_ = MakeTimeLabel(this, "Label3", QString(), height);
  rxTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rxTime_->setMinimumWidth(twips(kRxTimeWidth));
  auto* rx = new QHBoxLayout;
  rx->setSpacing(0);
  rx->setContentsMargins(0, 0, twips.Span(kRxTimeRight, kLastUnitRight), 0);
  rx->addStretch(1);
  rx->addWidget(rxCaption);
  rx->addSpacing(twips.Span(kRxCaptionRight, kRxTimeLeft));
  rx->addWidget(rxTime_);
  grid->addLayout(rx, 4, 2);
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
  if (!values_[k]->LimitMark())
    values_[k]->setToolTip(text);  // the whole value where the box is too narrow
}

void ChannelPanel::SetLimitMark(int k, std::optional<LimitLevel> level, const QString& crossing) {
  values_[k]->SetLimitMark(level, crossing);
  if (!level) values_[k]->setToolTip(values_[k]->text());
}

void ChannelPanel::SetValueBackground(int k, const QColor& color) {
  SetBackground(values_[k], QPalette::Base, color);
}

void ChannelPanel::SetTimes(const QString& obcTime, const QString& rxTime) {
  obcTime_->ShowText(obcTime);
  rxTime_->ShowText(rxTime);
  // Placed now, not at the next turn of the event loop: a picture taken
  // before then shows the times as wide as they are.
  layout()->activate();
}

}  // namespace orvinel
