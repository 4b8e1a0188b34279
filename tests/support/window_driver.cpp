#include "tests/support/window_driver.h"

#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace testing_support {

QWidget *Focused() { return QApplication::focusWidget(); }

QColor TextColourOf(const QWidget *widget) {
  return widget->palette().color(QPalette::WindowText);
}
QColor BackColourOf(const QWidget *widget) { return widget->palette().color(QPalette::Window); }

bool Activate(QWidget *window, int timeoutMs) {
  const auto active = [window] {
    return QApplication::activeWindow() == window &&
           QGuiApplication::focusWindow() == window->windowHandle();
  };
  if (active())
    return true;
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window, timeoutMs);
  for (int i = 0; i < 100 && !active(); ++i)
    QTest::qWait(1);
  if (active())
    return true;
  QApplication::setActiveWindow(window);
  return false;
}

void TypeInto(QLineEdit *field, const QString &text) {
  QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
  QCOMPARE(Focused(), field);
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(Focused(), Qt::Key_Delete);
  else
    QTest::keyClicks(Focused(), text);
}

void SelectTab(MainWindow &window, int index) {
  QTabBar *bar = ControlsOf(window).modelTabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  QCOMPARE(bar->currentIndex(), index);
}

QStringList RowTexts(const MainWindow &window) {
  return {ControlsOf(window).rowFields[0]->text(), ControlsOf(window).rowFields[1]->text(),
          ControlsOf(window).rowFields[2]->text()};
}

QString Code(const MainWindow &window) { return ControlsOf(window).codeField->text(); }

QToolButton *Arrow(SpinArrows *spin, bool up) {
  for (QToolButton *b : spin->findChildren<QToolButton *>())
    if (b->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
      return b;
  return nullptr;
}

void WhenModal(QObject *owner, std::function<void(QWidget *)> answer) {
  auto *poll = new QTimer(owner);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    QWidget *modal = QApplication::activePopupWidget();
    if (!modal)
      modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    poll->stop();
    poll->deleteLater();
    answer(modal);
  });
  poll->start();
}

void CloseNextErrorBox(QObject *owner, ErrorBox &seen) {
  auto *poll = new QTimer(owner);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
      return;
    seen = {box->windowTitle(), box->text(), box->icon(),
            static_cast<int>(box->buttons().size())};
    poll->deleteLater();
    box->button(QMessageBox::Ok)->click();
  });
  poll->start();
}

std::optional<int> PlainDecimal(const QString &text) {
  static const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,9}")));
  if (!shape.match(text).hasMatch())
    return std::nullopt;
  return text.toInt();
}

QString Shown(const QString &text) {
  QString out;
  for (const QChar c : text)
    out += c.isPrint() && c != u'\\'
               ? QString(c)
               : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
  return out.size() > 60 ? out.left(60) + QStringLiteral("...") : out;
}

QString Hex(const std::array<int, 3> &rgb) {
  return QString::fromStdString(pigmora::HexCode(rgb[0], rgb[1], rgb[2]));
}

} // namespace testing_support
