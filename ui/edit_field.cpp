/*
 * A line edit that announces when the focus leaves it for another control.
 */
#include "edit_field.h"

#include <QFocusEvent>

EditField::EditField(int maxLength, QWidget *parent) : QLineEdit(parent) {
  setMaxLength(maxLength);
}

void EditField::setTextIfChanged(const QString &text) {
  // Setting even an equal text would move the cursor and drop the selection.
  if (text != this->text())
    setText(text);
}

void EditField::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    emit left();
}
