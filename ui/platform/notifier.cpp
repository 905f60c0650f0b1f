/*
 * Sends a desktop notification as a Notify method call on the session bus, without waiting for the
 * reply.
 */
#include "notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace orvinel {

void DesktopNotifier::Notify(const QString& title, const QString& text) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus connection nothing is sent and no error is reported.
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  constexpr uchar kCritical = 2;
  // The arguments follow the Notify signature: application name, 0 so no earlier notification is
  // replaced, icon, summary, body, no actions, hints with critical urgency, and -1 for the
  // server's default timeout.
  call << QStringLiteral("Orvinel") << 0u << QStringLiteral("org.orvinel.Orvinel") << title << text
       << QStringList()
       << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
                      {QStringLiteral("desktop-entry"), QStringLiteral("org.orvinel.Orvinel")}}
       << -1;
  // The answer is not awaited: without a service the call fails on its own.
  bus.asyncCall(call);
}

}  // namespace orvinel
