#include "screen_picker.h"

#include "grab_picker.h"
#include "portal_picker.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

QString noPickingText() { return ScreenPicker::tr("The desktop offers no colour picking."); }

} // namespace

ScreenPicker::ScreenPicker(QWidget *window) : QObject(window), window_(window) {}

ScreenPicker::~ScreenPicker() = default;

bool ScreenPicker::inWaylandSession() {
  // On X11 the server itself says whether it is Xwayland: a WAYLAND_DISPLAY left over from
  // another session must not send a pick on a plain X server to a portal.
  // The offscreen platform answers for X11 too, without a connection.
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection())
    return xServerIsXwayland();
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

template <typename Way> void ScreenPicker::connectWay(Way *way) {
  connect(way, &Way::picked, this, [this](QColor colour) {
    emit picked(colour);
    done();
  });
  connect(way, &Way::cancelled, this, &ScreenPicker::done);
  connect(way, &Way::failed, this,
          [this](const QString &why) { showError(noPickingText(), why); });
}

void ScreenPicker::start() {
  if (picking_)
    return;
  picking_ = true;
  // Each way is made on its first use only.
  if (inWaylandSession()) {
    if (!portal_)
      connectWay(portal_ = new PortalPicker(this));
    portal_->start(window_);
  } else {
    if (!grab_) {
      connectWay(grab_ = new GrabPicker(this));
      connect(grab_, &GrabPicker::busy, this, [this] {
        showError(tr("Another program holds the pointer or the keyboard."),
                  tr("Pick again once it has let them go."));
      });
    }
    grab_->start(window_);
  }
}

void ScreenPicker::done() {
  picking_ = false;
  emit finished();
}

void ScreenPicker::showError(const QString &text, const QString &detail) {
  // Shown once the command or the signal that failed has returned, not inside it.
  QMetaObject::invokeMethod(
      this,
      [this, text, detail] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pigmora."),
                        text + QStringLiteral("\n\n") + detail, QMessageBox::Ok, window_);
        // The detail may quote the desktop's own words: plain text, never markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        done();
      },
      Qt::QueuedConnection);
}
