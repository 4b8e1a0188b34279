/*
 * Runs one pick at a time, through the portal in a Wayland session and by a grab elsewhere.
 * start() sets picking_, and the chosen way reports back by signal. A colour or a cancel leads
 * straight to done(), while a failure first passes through an error box; done() clears picking_
 * and emits finished().
 */
#include "screen_picker.h"

#include "grab_picker.h"
#include "portal_picker.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QString NoPicking() { return ScreenPicker::tr("The desktop offers no colour picking."); }

} // namespace

ScreenPicker::ScreenPicker(QWidget *window) : QObject(window), window_(window) {}

ScreenPicker::~ScreenPicker() = default;

bool ScreenPicker::InWaylandSession() {
  // A variable that is set but empty counts as no Wayland session.
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void ScreenPicker::start() {
  if (picking_)
    return;
  picking_ = true;
  // Each way is made on its first use only.
  if (InWaylandSession()) {
    if (!portal_) {
      portal_ = new PortalPicker(this);
      connect(portal_, &PortalPicker::picked, this, [this](QColor colour) {
        // picking_ is still true here, so a start() called directly from a receiver of picked()
        // does nothing; a new pick can begin from finished() on.
        emit picked(colour);
        done();
      });
      connect(portal_, &PortalPicker::cancelled, this, &ScreenPicker::done);
      connect(portal_, &PortalPicker::failed, this,
              [this](const QString &why) { showError(NoPicking(), why); });
    }
    portal_->start(window_);
  } else {
    if (!grab_) {
      grab_ = new GrabPicker(this);
      connect(grab_, &GrabPicker::picked, this, [this](QColor colour) {
        emit picked(colour);
        done();
      });
      connect(grab_, &GrabPicker::cancelled, this, &ScreenPicker::done);
      connect(grab_, &GrabPicker::failed, this,
              [this](const QString &why) { showError(NoPicking(), why); });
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
        // exec() runs its own event loop, and picking_ stays set until the box closes, so no
        // second pick begins behind it.
        box.exec();
        done();
      },
      Qt::QueuedConnection);
}
