#pragma once

#include <QLabel>
#include <QTimer>

// A line of text beside the pointer, drawn as a tooltip is. It takes neither the keyboard
// nor the pointer from anything (a press lands on whatever lies beneath it), and goes by
// itself after a few seconds or at the next key, click or wheel turn anywhere in the
// program, which then acts as it would have without the note.
class PassingNote : public QLabel {
  Q_OBJECT

public:
  explicit PassingNote(QWidget *window);

  // Shows the text below and to the right of the pointer (global logical coordinates),
  // whole on its screen.
  void showBeside(QPoint pointer, const QString &text);
  void leave();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  static constexpr int kShownMs = 4000;
  QTimer timer_;
  unsigned showings_ = 0;
};
