#pragma once

#include <QString>

namespace orvinel {

// Tells the user something worth a look while the window may be hidden.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void Notify(const QString& title, const QString& text) = 0;
};

// The desktop's notification service (org.freedesktop.Notifications on the
// session bus). Nothing is shown, and nothing waits, where there is none.
class DesktopNotifier : public Notifier {
 public:
  void Notify(const QString& title, const QString& text) override;
};

}  // namespace orvinel
