#pragma once

#include <QCheckBox>
#include <QLabel>

#include "edge_group_box.h"
#include "qt_chart.h"
#include "twips.h"

namespace orvinel {

// Frame1: the chart of the selected channel, captioned with its name, the
// line of statistics under it with the "B" box for bars beside it, and over
// the chart the hint a new user sees until the first batch or connection.
// The chart takes whatever room the frame is given.
class ChartFrame : public EdgeGroupBox {
  Q_OBJECT

 public:
  ChartFrame(const Twips& twips, QWidget* parent);

  QtChart* Chart() const { return chart_; }
  QLabel* Statistics() const { return statistics_; }
  QLabel* StartHint() const { return startHint_; }
  QCheckBox* BarsCheck() const { return barsCheck_; }

 private:
  QtChart* chart_;
  QLabel* statistics_;
  QLabel* startHint_;
  QCheckBox* barsCheck_;
};

}  // namespace orvinel
