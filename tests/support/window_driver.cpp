/*
 * Sends mouse and key events through Qt Test and reads back what the windows made of them. The
 * helpers that act check the outcome themselves and, on a mismatch, log the widgets concerned
 * together with the keyboard state before returning false. Modal windows are answered by polling
 * timers, which keep firing inside the modal window's own event loop while the code that opened it
 * is blocked. The remaining helpers read controls, or parse and format text for the checks and
 * their messages.
 */
#include "tests/support/window_driver.h"

#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace testing_support {

Q_LOGGING_CATEGORY(windowDriverLog, "pigmora.window_driver")

namespace {

// How long one activation request is given before it is asked again. Answered requests
// arrive within a few event loop turns.
constexpr int kActivationAnswerMs = 50;

// Names an object for the log by its class and object name, as in QTimer 'onTopTimer'; an unnamed
// top-level widget gets its title instead. Null gives "none", so the results of Qt's focus queries
// can be passed straight in.
QString Described(const QObject *object) {
  if (!object)
    return QStringLiteral("none");
  QString described = QString::fromLatin1(object->metaObject()->className());
  if (!object->objectName().isEmpty())
    described += QStringLiteral(" '%1'").arg(object->objectName());
  else if (auto *widget = qobject_cast<const QWidget *>(object); widget && widget->isWindow())
    described += QStringLiteral(" titled '%1'").arg(widget->windowTitle());
  return described;
}

// Who has the keyboard, as the application and the window system see it.
QString KeyboardSeen() {
  const QWindow *focusWindow = QGuiApplication::focusWindow();
  const QWidget *focusWindowWidget = nullptr;
  // Finds the widget behind the focus window, since its class and title say more than the bare
  // QWindow does. Without a match the QWindow itself is described.
  for (QWidget *top : QApplication::topLevelWidgets())
    if (focusWindow && top->windowHandle() == focusWindow)
      focusWindowWidget = top;
  return QStringLiteral("the active window is %1, the window system's focus window %2, the "
                        "focus widget %3, the modal window %4, the pop-up %5")
      .arg(Described(QApplication::activeWindow()),
           focusWindowWidget ? Described(focusWindowWidget) : Described(focusWindow),
           Described(QApplication::focusWidget()), Described(QApplication::activeModalWidget()),
           Described(QApplication::activePopupWidget()));
}

} // namespace

QWidget *Focused() { return QApplication::focusWidget(); }

QColor TextColourOf(const QWidget *widget) {
  return widget->palette().color(QPalette::WindowText);
}
QColor BackColourOf(const QWidget *widget) { return widget->palette().color(QPalette::Window); }

bool Activate(QWidget *window, int timeoutMs) {
  // The wait runs the event loop, where a modal window may close and be deleted.
  const QPointer<QWidget> guarded(window);
  // The guard is tested first: once the window is deleted, the null pointer would equal an absent
  // active window and then be dereferenced.
  const auto active = [&guarded] {
    return guarded && QApplication::activeWindow() == guarded &&
           QGuiApplication::focusWindow() == guarded->windowHandle();
  };
  if (active())
    return true;
  // Fails at once, as waiting out the timeout could not help a hidden window.
  if (!window->isVisible()) {
    qCWarning(windowDriverLog, "%s is hidden and cannot become active; %s",
              qPrintable(Described(window)), qPrintable(KeyboardSeen()));
    return false;
  }
  const QDeadlineTimer deadline(timeoutMs);
  int requests = 0;
  bool answered = false;
  while (!answered && guarded && !deadline.hasExpired()) {
    guarded->activateWindow();
    ++requests;
    // Waits in slices, so that an unanswered request is repeated: 50 ms with plenty of time left,
    // 20 ms when only 20 remain, and at least 1 ms. The wait ends early once the window is active.
    answered = QTest::qWaitFor(
        active, int(std::clamp<qint64>(deadline.remainingTime(), 1, kActivationAnswerMs)));
  }
  if (answered)
    return true;
  // From here the raw pointer may dangle, so this message does not describe the window; the one
  // below may, because the guard still holds.
  if (!guarded) {
    qCWarning(windowDriverLog, "the window being activated was deleted meanwhile; %s",
              qPrintable(KeyboardSeen()));
    return false;
  }
  qCWarning(windowDriverLog, "%s did not become active after %d requests in %d ms; %s",
            qPrintable(Described(window)), requests, timeoutMs, qPrintable(KeyboardSeen()));
  return false;
}

void Press(int key, Qt::KeyboardModifiers mods) {
  // The cast picks the QWidget overload; a bare nullptr would also fit the QWindow one.
  QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key), mods);
}

bool TypeInto(QLineEdit *field, const QString &text) {
  QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
  // Checked before typing, because the key events below are sent to the field directly and could
  // change it even without the focus.
  if (Focused() != field) {
    qCWarning(windowDriverLog, "a click into %s left the focus elsewhere; %s",
              qPrintable(Described(field)), qPrintable(KeyboardSeen()));
    return false;
  }
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // Typing an empty text would send no keys and leave the old, selected text in place. Otherwise
  // the first character replaces the selection and the field passes through each step: "2", "25",
  // "255".
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
  return true;
}

bool SelectTab(MainWindow &window, int index) {
  QTabBar *bar = ControlsOf(window).modelTabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  // The bar's own index decides, so a click that missed the tab or was refused is reported.
  if (bar->currentIndex() != index) {
    qCWarning(windowDriverLog, "a click on tab %d of %d left tab %d selected; %s", index,
              int(bar->count()), bar->currentIndex(), qPrintable(KeyboardSeen()));
    return false;
  }
  return true;
}

QStringList RowTexts(const MainWindow &window) {
  const auto &fields = ControlsOf(window).rowFields;
  return {fields[0]->text(), fields[1]->text(), fields[2]->text()};
}

QString Code(const MainWindow &window) { return ControlsOf(window).codeField->text(); }

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

QToolButton *Arrow(SpinArrows *spin, bool up) {
  for (QToolButton *b : spin->findChildren<QToolButton *>())
    if (b->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
      return b;
  qFatal("%s has no %s arrow", qPrintable(Described(spin)), up ? "up" : "down");
}

void WhenModal(QObject *owner, std::function<void(QWidget *)> answer) {
  auto *poll = new QTimer(owner);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    // A pop-up comes before a modal window, so a menu opened over a dialog is the one answered.
    QWidget *modal = QApplication::activePopupWidget();
    if (!modal)
      modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    // Stopped before answering, since the answer may run an event loop in which the timer would
    // fire again. Deletion is deferred because this very lambda belongs to the timer's connection.
    poll->stop();
    poll->deleteLater();
    answer(modal);
  });
  poll->start();
}

// The timer writes into seen by reference, so seen must outlive the wait. Modal windows other than
// a QMessageBox are passed over and polling goes on; the box needs an Ok button.
void CloseNextErrorBox(QObject *owner, ErrorBox &seen) {
  auto *poll = new QTimer(owner);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
      return;
    // Copied before the click, which closes the box.
    seen = {box->windowTitle(), box->text(), box->icon(),
            static_cast<int>(box->buttons().size())};
    poll->deleteLater();
    box->button(QMessageBox::Ok)->click();
  });
  poll->start();
}

std::optional<int> PlainDecimal(const QString &text) {
  // The pattern must match the whole text, so "", "1.5" and " 12" give nothing, while "+12" gives
  // 12. Nine digits reach at most 999999999, which fits an int, so toInt cannot overflow.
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
  // The cut counts characters after escaping, so it can fall inside an escape.
  return out.size() > 60 ? out.left(60) + QStringLiteral("...") : out;
}

QString Hex(const std::array<int, 3> &rgb) {
  return QString::fromStdString(pigmora::HexCode(rgb[0], rgb[1], rgb[2]));
}

} // namespace testing_support
