#pragma once

#include <QWidget>

class QTabBar;

// Tabs over a framed page whose controls stay the same for every tab; only what they show
// changes with the selected tab.
class TabFrame : public QWidget {
  Q_OBJECT

public:
  TabFrame(const QStringList &captions, QWidget *parent);

  QTabBar *tabBar() const { return tabBar_; }
  int currentIndex() const;
  // The next (+1) or previous (-1) tab, wrapping round, chosen as a click on it would: the
  // tab bar takes the keyboard first, so the field being edited is left before the change.
  void switchBy(int delta);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QTabBar *tabBar_;
};
