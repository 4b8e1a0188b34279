/*
 * Asks the desktop portal for a colour over D-Bus and reports the outcome by signal. start()
 * subscribes to the expected request path, sends PickColor and returns; the call's reply only
 * names the request, while the colour comes in its Response signal, handled by answered().
 * picking_ marks a pick in progress: each ending stops listening and clears it before emitting, so
 * a slot can start the next one.
 */
#include "ui/picking/portal_picker.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// A component of the portal's colour, 0..1, as 0..255.
int componentOf(double value) {
  // std::clamp would pass NaN through, so it becomes 0 first. 0.5 gives 127.5 and rounds to 128;
  // 1.3 is held at 255.
  return int(std::lround(std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0) * 255.0));
}

} // namespace

PortalPicker::PortalPicker(QObject *parent) : QObject(parent) {}

QString PortalPicker::parentWindowHandle(QWidget *window) {
  if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
    return {};
  // The portal takes the window id in hexadecimal without 0x: 60817415 gives x11:3a00007.
  return QStringLiteral("x11:") + QString::number(quint64(window->winId()), 16);
}

void PortalPicker::start(QWidget *window) {
  if (picking_)
    return;
  picking_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    fail(tr("There is no session bus to reach the desktop portal on."));
    return;
  }
  // The portal names the request after the caller and the token; listening before asking
  // lets no early answer slip by.
  const QString token = QStringLiteral("pigmora%1").arg(++requests_);
  // The unique name :1.42 becomes 1_42, so with token pigmora3 the path ends in
  // /request/1_42/pigmora3.
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  listen(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));

  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
  call << parentWindowHandle(window) << QVariantMap{{QStringLiteral("handle_token"), token}};
  auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            if (!picking_)
              return; // answered already
            if (reply.isError()) {
              fail(reply.error().message());
              return;
            }
            // An older portal makes up its own path.
            if (reply.value().path() != requestPath_)
              listen(reply.value().path());
          });
}

void PortalPicker::listen(const QString &requestPath) {
  stopListening();
  requestPath_ = requestPath;
  // The slot is looked up by this text at run time, so it must match the signature of answered().
  QDBusConnection::sessionBus().connect(kService, requestPath_, kRequest,
                                        QStringLiteral("Response"), this,
                                        SLOT(answered(uint, QVariantMap)));
}

void PortalPicker::stopListening() {
  if (requestPath_.isEmpty())
    return;
  QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest,
                                           QStringLiteral("Response"), this,
                                           SLOT(answered(uint, QVariantMap)));
  requestPath_.clear();
}

void PortalPicker::fail(const QString &reason) {
  stopListening();
  picking_ = false;
  emit failed(reason);
}

void PortalPicker::answered(uint response, const QVariantMap &results) {
  if (!picking_)
    return;
  // Response 1 means the user cancelled and 2 that the request ended some other way; only 0
  // carries results.
  if (response == 1 || response == 2) {
    stopListening();
    picking_ = false;
    if (response == 1)
      emit cancelled();
    else
      emit endedWithoutColour();
    return;
  }
  if (response != 0) {
    fail(tr("The desktop portal ended the request (response %1).").arg(response));
    return;
  }
  const QVariant colour = results.value(QStringLiteral("color"));
  const QDBusArgument argument = colour.value<QDBusArgument>();
  // A structure arrives in the map as an undecoded QDBusArgument. The type is tested first,
  // because a missing entry or another type leaves argument empty; the signature then makes sure
  // of three doubles before they are read.
  if (colour.userType() != qMetaTypeId<QDBusArgument>() ||
      argument.currentSignature() != QLatin1String("(ddd)")) {
    fail(tr("The desktop portal's answer holds no colour."));
    return;
  }
  double r = 0, g = 0, b = 0;
  argument.beginStructure();
  argument >> r >> g >> b;
  argument.endStructure();
  stopListening();
  picking_ = false;
  emit picked(QColor(componentOf(r), componentOf(g), componentOf(b)));
}
