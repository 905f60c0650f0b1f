#include "chart_frame.h"

#include <QBoxLayout>
#include <QGridLayout>

#include "fonts.h"

namespace orvinel {
namespace {

// Places in twips from the frame's top left, as the frame stands at its
// default size; the chart's right and bottom edges follow the frame's.
constexpr int kFrameWidth = 10335;
constexpr int kFrameHeight = 4695;
constexpr int kChartLeft = 120;
constexpr int kChartTop = 240;
constexpr int kChartRight = 10095;
constexpr int kLowerRowTop = 4320;
constexpr int kLowerRowHeight = 255;
constexpr int kStatisticsRight = 9720;
constexpr int kCheckLeft = 9840;
constexpr int kCheckRight = 10215;

}  // namespace

ChartFrame::ChartFrame(const Twips& twips, QWidget* parent) : EdgeGroupBox(parent) {
  setObjectName(QStringLiteral("Frame1"));
  const QFont dialogFont = parent->font();
  setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 9.75, QFont::Bold));

  chart_ = new QtChart(twips.Dpi(), this);
  chart_->setFont(dialogFont);
  statistics_ = new QLabel(this);
  statistics_->setObjectName(QStringLiteral("ChartStatistics"));
  statistics_->setFont(dialogFont);
  // Not a caption: it wraps within the chart instead of growing to its text.
  startHint_ = new QLabel(QStringLiteral("Open a capture with File > Open KISS File (Ctrl+O), drop "
                                         "capture files here, or receive a pass with File > "
                                         "Connect to KISS Server…"),
                          this);
  startHint_->setObjectName(QStringLiteral("ChartHint"));
  startHint_->setFont(dialogFont);
  startHint_->setAlignment(Qt::AlignCenter);
  startHint_->setWordWrap(true);
  startHint_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the chart keeps its hover

  barsCheck_ = new QCheckBox(QStringLiteral("B"), this);
  barsCheck_->setObjectName(QStringLiteral("Check1"));
  barsCheck_->setFont(dialogFont);
  barsCheck_->setChecked(true);
  barsCheck_->setToolTip(QStringLiteral("Bars (clear for a line)"));
  barsCheck_->setAutoFillBackground(true);
  barsCheck_->setStyleSheet(QStringLiteral("QCheckBox { spacing: 1px; }"));  // "B" fits its box

  // Two columns: the chart spans both and ends before the check box does.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(twips(kChartLeft), twips(kChartTop),
                           twips.Span(kCheckRight, kFrameWidth),
                           twips.Span(kLowerRowTop + kLowerRowHeight, kFrameHeight));
  grid->setSpacing(0);
  auto* chartPlace = new QGridLayout;
  chartPlace->setContentsMargins(0, 0, twips.Span(kChartRight, kCheckRight), 0);
  chartPlace->addWidget(chart_, 0, 0);
  // The hint over the chart, in its middle three quarters.
  auto* hintPlace = new QHBoxLayout;
  startHint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  hintPlace->addStretch(1);
  hintPlace->addWidget(startHint_, 6);
  hintPlace->addStretch(1);
  chartPlace->addLayout(hintPlace, 0, 0);
  grid->addLayout(chartPlace, 0, 0, 1, 3);
  grid->setRowStretch(0, 1);
  const int lowerRowHeight = twips.Span(kLowerRowTop, kLowerRowTop + kLowerRowHeight);
  statistics_->setFixedHeight(lowerRowHeight);
  // A long line is cut at the check box rather than widening the window.
  statistics_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  grid->addWidget(statistics_, 1, 0);
  grid->setColumnStretch(0, 1);
  grid->setColumnMinimumWidth(1, twips.Span(kStatisticsRight, kCheckLeft));
  barsCheck_->setFixedSize(twips.Span(kCheckLeft, kCheckRight), lowerRowHeight);
  grid->addWidget(barsCheck_, 1, 2);
}

}  // namespace orvinel
