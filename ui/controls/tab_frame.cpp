#include "ui/controls/tab_frame.h"

#include <QEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

TabFrame::TabFrame(const QStringList &captions, QWidget *parent)
    : QWidget(parent), tabBar_(new QTabBar(this)) {
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  for (const QString &caption : captions)
    tabBar_->addTab(caption);
  // A click on a tab takes the keyboard focus, so the field being edited is left before
  // the tab changes.
  tabBar_->setFocusPolicy(Qt::StrongFocus);
  tabBar_->installEventFilter(this);
  setFocusProxy(tabBar_);
}

bool TabFrame::eventFilter(QObject *watched, QEvent *event) {
  // The wheel never changes the tab: a tab is chosen by a click or the arrow keys only.
  return watched == tabBar_ && event->type() == QEvent::Wheel;
}

int TabFrame::currentIndex() const { return tabBar_->currentIndex(); }

void TabFrame::switchBy(int delta) {
  const int count = tabBar_->count();
  if (count == 0)
    return;
  tabBar_->setFocus(Qt::TabFocusReason);
  tabBar_->setCurrentIndex(((tabBar_->currentIndex() + delta) % count + count) % count);
}

void TabFrame::resizeEvent(QResizeEvent *) {
  tabBar_->setGeometry(2, 0, width() - 4, tabBar_->sizeHint().height());
}

void TabFrame::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = rect().adjusted(0, tabBar_->height() - 1, 0, 0);
  frame.tabBarSize = tabBar_->size();
  frame.tabBarRect = tabBar_->geometry();
  frame.shape = QTabBar::RoundedNorth;
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
