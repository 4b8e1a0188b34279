#include "ui/window/passing_note.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

PassingNote::PassingNote(QWidget *window)
    : QLabel(window, Qt::ToolTip | Qt::WindowTransparentForInput) {
  setObjectName(QStringLiteral("pigmoraPassingNote"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setTextFormat(Qt::PlainText);
  setPalette(QToolTip::palette());
  setFont(QToolTip::font());
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  timer_.setSingleShot(true);
  timer_.setInterval(kShownMs);
  connect(&timer_, &QTimer::timeout, this, &PassingNote::leave);
}

void PassingNote::showBeside(QPoint pointer, const QString &text) {
  setText(text);
  adjustSize();
  // Below and right of the pointer, as a tooltip stands, and whole on its screen.
  QRect box(pointer + QPoint(16, 20), size());
  if (const QScreen *screen = QGuiApplication::screenAt(pointer)) {
    const QRect area = screen->availableGeometry();
    if (box.right() > area.right())
      box.moveRight(area.right());
    if (box.bottom() > area.bottom())
      box.moveBottom(pointer.y() - 4);
    box.moveTopLeft({std::max(box.left(), area.left()), std::max(box.top(), area.top())});
  }
  move(box.topLeft());
  ++showings_;
  show();
  raise();
  qApp->installEventFilter(this);
  timer_.start();
}

void PassingNote::leave() {
  timer_.stop();
  qApp->removeEventFilter(this);
  hide();
}

bool PassingNote::eventFilter(QObject *, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
    // Hidden once the input has gone where it was going: hiding a window in the middle of
    // a press can end the press's grab before its receiver has it.
    QMetaObject::invokeMethod(
        this,
        [this, showing = showings_] {
          if (showing == showings_) // not shown anew by what the input did
            leave();
        },
        Qt::QueuedConnection);
    qApp->removeEventFilter(this);
    break;
  default:
    break;
  }
  return false; // the input goes on to where it was going
}
