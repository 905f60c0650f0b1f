#pragma once

#include <QString>

class QWidget;

namespace orvinel {

enum class MessageIcon { None, Information, Warning };

// Modal message boxes; tests record them instead.
class Messages {
 public:
  virtual ~Messages() = default;
  // A message with an OK button.
  virtual void Show(QWidget* parent, const QString& caption, const QString& text,
                    MessageIcon icon) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& caption, const QString& question) = 0;
};

class QtMessages : public Messages {
 public:
  void Show(QWidget* parent, const QString& caption, const QString& text,
            MessageIcon icon) override;
  bool Ask(QWidget* parent, const QString& caption, const QString& question) override;
};

}  // namespace orvinel
