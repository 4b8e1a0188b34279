#include "hints.h"

#include "spin_arrows.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

// A caption that lets the pointer through never gets the hover itself: whatever lies
// beneath it (the slider, the tab frame) does. This answers that hover with the caption's
// hint whenever it falls on the caption.
class HintThroughCaption : public QObject {
public:
  explicit HintThroughCaption(QWidget *caption) : QObject(caption), caption_(caption) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::ToolTip || !caption_->isVisible() ||
        caption_->toolTip().isEmpty())
      return false;
    const QPoint global = static_cast<QHelpEvent *>(event)->globalPos();
    if (!caption_->rect().contains(caption_->mapFromGlobal(global)))
      return false;
    // The hint goes once the pointer leaves the caption, as any control's does.
    auto *beneath = static_cast<QWidget *>(watched);
    const QWidget *window = caption_->window();
    const QRect area(beneath->mapFrom(window, caption_->mapTo(window, QPoint(0, 0))),
                     caption_->size());
    QToolTip::showText(global, caption_->toolTip(), beneath, area);
    return true;
  }

private:
  QWidget *caption_;
};

void followProgramState(QWidget *window, Qt::ApplicationState state) {
  window->setAttribute(Qt::WA_AlwaysShowToolTips, state == Qt::ApplicationActive);
}

} // namespace

void setHint(QWidget *widget, const QString &hint) {
  widget->setToolTip(hint);
  widget->setAccessibleDescription(hint);
  const bool showsItsOwnText = qobject_cast<QLabel *>(widget) ||
                               qobject_cast<QAbstractButton *>(widget) ||
                               qobject_cast<QGroupBox *>(widget);
  if (!showsItsOwnText)
    widget->setAccessibleName(hint);
  if (auto *spin = qobject_cast<SpinArrows *>(widget))
    spin->describeArrows(hint);
}

void letPressesThrough(QWidget *caption) {
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *hint = new HintThroughCaption(caption);
  QWidget *parent = caption->parentWidget();
  parent->installEventFilter(hint);
  for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (sibling != caption)
      sibling->installEventFilter(hint);
}

void showHintsWhileProgramActive(QWidget *window) {
  // Qt shows a window's tooltips only while it, or a window it belongs to, is active.
  followProgramState(window, QGuiApplication::applicationState());
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window,
                   [window](Qt::ApplicationState state) { followProgramState(window, state); });
}
