#pragma once

#include <QLineEdit>

// A text field that may hold any text up to its length but line breaks, and reports when
// the user leaves it for another control of the window. Alt or Super with a key is a chord
// here, never typing.
class EditField : public QLineEdit {
  Q_OBJECT

public:
  EditField(int maxLength, QWidget *parent);

  // Writing the same text again would still move the cursor and drop the selection.
  void setTextIfChanged(const QString &text);

signals:
  // The focus moved to another control of the same window. Deactivating the window or
  // opening a context menu does not count.
  void left();

protected:
  void focusOutEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
};
