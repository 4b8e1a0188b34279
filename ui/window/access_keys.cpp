/*
 * Settles which control a key acts on: CommandKeys keeps chosen combinations from the focused
 * child so that the window's shortcuts fire, and pressByAccessKey finds the button or group whose
 * caption carries the typed key. Both disregard the keypad modifier.
 */
#include "ui/window/access_keys.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRadioButton>
#include <QWidget>

namespace {

QKeyCombination combinationOf(const QKeyEvent *event) {
  // Keypad End with Num Lock off is End.
  return QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
}

bool matchesAccessKey(const QString &caption, const QKeyEvent *event) {
  // A caption "&Copy." gives Alt+C; only the key is compared, so a plain C matches.
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
  return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event->key());
}

} // namespace

CommandKeys::CommandKeys(QSet<QKeyCombination> keys, QObject *parent)
    : QObject(parent), keys_(std::move(keys)) {}

void CommandKeys::watch(QWidget *window) {
  // Only children that exist at this call are watched.
  for (QWidget *child : window->findChildren<QWidget *>())
    child->installEventFilter(this);
}

bool CommandKeys::eventFilter(QObject *, QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride &&
      keys_.contains(combinationOf(static_cast<QKeyEvent *>(event)))) {
    // An accepted ShortcutOverride would claim the key for the control; returning true also keeps
    // the control from seeing the event and accepting it.
    event->ignore(); // refused: the window's shortcut acts instead
    return true;
  }
  return false;
}

bool pressByAccessKey(QWidget *window, const QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
    return false;
  for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
    if (!button->isVisible() || !button->isEnabled() ||
        !matchesAccessKey(button->text(), event))
      continue;
    if (qobject_cast<QRadioButton *>(button)) {
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
    } else {
      button->animateClick();
    }
    return true;
  }
  // Reached only when no visible, enabled button has the key. Focus goes to the group's checked
  // radio button, and the key counts as used even if none is checked.
  for (QGroupBox *group : window->findChildren<QGroupBox *>()) {
    if (!group->isVisible() || !matchesAccessKey(group->title(), event))
      continue;
    for (QRadioButton *radio : group->findChildren<QRadioButton *>())
      if (radio->isChecked())
        radio->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return false;
}
