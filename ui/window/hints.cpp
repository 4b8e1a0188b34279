#include "ui/window/hints.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QToolTip>

namespace {

// A caption that lets the pointer through never gets the hover itself: whatever lies
// beneath it (the slider, the tab frame) does. One watcher per parent answers that hover
// with the hint of the caption it falls on, so that each event there is looked at once,
// however many captions the parent holds.
class CaptionHints : public QObject {
public:
  // The parent's watcher, made and set to watch the parent and its controls on first use.
  static CaptionHints *of(QWidget *parent) {
    if (QObject *hints =
            parent->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
      return static_cast<CaptionHints *>(hints);
    auto *hints = new CaptionHints(parent);
    parent->installEventFilter(hints);
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      child->installEventFilter(hints);
    return hints;
  }

  void add(QWidget *caption) { captions_.append(caption); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::ToolTip)
      return false;
    const QPoint global = static_cast<QHelpEvent *>(event)->globalPos();
    for (QWidget *caption : captions_) {
      if (!caption || !caption->isVisible() || caption->toolTip().isEmpty() ||
          !caption->rect().contains(caption->mapFromGlobal(global)))
        continue;
      // The hint goes once the pointer leaves the caption, as any control's does.
      auto *beneath = static_cast<QWidget *>(watched);
      const QWidget *window = caption->window();
      const QRect area(beneath->mapFrom(window, caption->mapTo(window, QPoint(0, 0))),
                       caption->size());
      QToolTip::showText(global, caption->toolTip(), beneath, area);
      return true;
    }
    return false;
  }

private:
  static constexpr const char *kName = "pigmoraCaptionHints";

  explicit CaptionHints(QWidget *parent) : QObject(parent) {
    setObjectName(QLatin1String(kName));
  }

  QList<QPointer<QWidget>> captions_;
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
}

void letPressesThrough(QWidget *caption) {
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  CaptionHints::of(caption->parentWidget())->add(caption);
}

void showHintsWhileProgramActive(QWidget *window) {
  // Qt shows a window's tooltips only while it, or a window it belongs to, is active.
  followProgramState(window, QGuiApplication::applicationState());
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window,
                   [window](Qt::ApplicationState state) { followProgramState(window, state); });
}
