#pragma once

#include <QLineEdit>
#include <optional>

#include "channel_limits.h"

namespace orvinel {

// A read-only value box of the channel panel that can be marked as beyond a
// limit: a frame in the limit's colour inside its edge, the value in bold
// and the limit crossed as its tooltip, so that the mark does not rest on
// colour alone and stays apart from the selected channel's background.
class ValueBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit ValueBox(QWidget* parent);

  // No level: the value is within its limits (or has none).
  void SetLimitMark(std::optional<LimitLevel> level, const QString& crossing);
  std::optional<LimitLevel> LimitMark() const { return level_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<LimitLevel> level_;
};

}  // namespace orvinel
