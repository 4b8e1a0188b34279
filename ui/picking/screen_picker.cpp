#include "ui/picking/screen_picker.h"

#include "ui/picking/grab_picker.h"
#include "ui/picking/portal_picker.h"
#include "ui/window/error_box.h"
#include "ui/window/passing_note.h"
#include "x11/display.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

QString noPickingText() { return ScreenPicker::tr("The desktop offers no colour picking."); }

} // namespace

ScreenPicker::ScreenPicker(QWidget *window) : QObject(window), window_(window) {}

ScreenPicker::~ScreenPicker() = default;

bool ScreenPicker::inWaylandSession() {
  // On X11 the server itself says whether it is Xwayland: a WAYLAND_DISPLAY left over from
  // another session must not send a pick on a plain X server to a portal.
  if (x11Connection())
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
  if (note_)
    note_->leave();
  // Each way is made on its first use only.
  if (inWaylandSession()) {
    if (!portal_) {
      connectWay(portal_ = new PortalPicker(this));
      // Nothing to tell the user that the desktop cannot pick: after an Esc the portal may
      // answer just so. The next pick may start at once.
      connect(portal_, &PortalPicker::endedWithoutColour, this, [this] {
        showNote(tr("No colour was picked."));
        done();
      });
    }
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
        // The detail may quote the desktop's own words.
        showErrorBox(window_, text + QStringLiteral("\n\n") + detail);
        done();
      },
      Qt::QueuedConnection);
}

void ScreenPicker::showNote(const QString &text) {
  if (!note_)
    note_ = new PassingNote(window_);
  note_->showBeside(QCursor::pos(), text);
}
