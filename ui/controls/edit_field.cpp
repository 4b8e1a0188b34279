#include "ui/controls/edit_field.h"

#include <QFocusEvent>
#include <QKeyEvent>

EditField::EditField(int maxLength, QWidget *parent) : QLineEdit(parent) {
  setMaxLength(maxLength);
}

void EditField::setTextIfChanged(const QString &text) {
  if (text != this->text())
    setText(text);
}

void EditField::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    emit left();
}

void EditField::keyPressEvent(QKeyEvent *event) {
  // A chord that names an access key has pressed its button before the field sees it; one
  // that names none types nothing and edits nothing. Super chords belong to the desktop and
  // type nothing either. AltGr on X11 is no Alt: what it types on international layouts
  // still arrives without the modifier.
  if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}
