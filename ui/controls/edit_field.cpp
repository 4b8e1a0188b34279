#include "ui/controls/edit_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Lets any text in but line breaks, which a single line cannot show: a pasted "12\n" from a
// terminal becomes "12", whichever way it came in (a paste, a middle click, a drop).
class SingleLine : public QValidator {
public:
  using QValidator::QValidator;

  State validate(QString &input, int &position) const override {
    for (qsizetype i = input.size(); i-- > 0;) {
      if (isLineBreak(input[i])) {
        input.remove(i, 1);
        if (i < position)
          --position;
      }
    }
    return Acceptable;
  }

private:
  static bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
  }
};

} // namespace

EditField::EditField(int maxLength, QWidget *parent) : QLineEdit(parent) {
  setMaxLength(maxLength);
  setValidator(new SingleLine(this));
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
