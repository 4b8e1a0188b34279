/*
 * Draws a tab widget's frame below a bare QTabBar, with no pages of its own to manage.
 */
#include "tab_frame.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

TabFrame::TabFrame(const QStringList &captions, QWidget *parent)
    : QWidget(parent), tabBar_(new QTabBar(this)) {
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  for (const QString &caption : captions)
    tabBar_->addTab(caption);
  // Focus given to the frame goes to the bar, so the keyboard can switch tabs.
  setFocusProxy(tabBar_);
}

int TabFrame::currentIndex() const { return tabBar_->currentIndex(); }

void TabFrame::resizeEvent(QResizeEvent *) {
  tabBar_->setGeometry(2, 0, width() - 4, tabBar_->sizeHint().height());
}

void TabFrame::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // The frame starts on the bar's last pixel row so that the two join: a bar 30 high puts the
  // frame's top at y = 29.
  frame.rect = rect().adjusted(0, tabBar_->height() - 1, 0, 0);
  frame.tabBarSize = tabBar_->size();
  frame.tabBarRect = tabBar_->geometry();
  frame.shape = QTabBar::RoundedNorth;
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
