#pragma once

#include <QString>

class QWidget;

namespace orvinel {

enum class MessageIcon { None, Information, Warning };

// Modal message boxes with an OK button; tests record them instead.
class Messages {
 public:
  virtual ~Messages() = default;
  virtual void Show(QWidget* parent, const QString& caption, const QString& text,
                    MessageIcon icon) = 0;
};

class QtMessages : public Messages {
 public:
  void Show(QWidget* parent, const QString& caption, const QString& text,
            MessageIcon icon) override;
};

}  // namespace orvinel
