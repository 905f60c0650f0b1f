#pragma once

#include <QGroupBox>

namespace orvinel {

// A group box whose layout places its children from the box's outer edge.
// Its title is drawn in the room the layout's top margin leaves, so the
// children stay where they are when a title appears or changes; a plain
// group box would push them down by the title's height.
class EdgeGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit EdgeGroupBox(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
};

}  // namespace orvinel
