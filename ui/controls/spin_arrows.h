#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;
class QWheelEvent;

// Up and down arrows attached to a text field, holding a number in a range.
//
// A click on an arrow first puts the keyboard focus in the field.
// A step (an arrow click, an arrow held down, a notch of the wheel over the arrows or the
// field, or Up/Down in the field) moves the number by
// one, wrapping from the maximum to the minimum and back, writes it into the field and
// emits stepped(). The number follows the field while the field holds a valid decimal
// within the range and keeps its last such value otherwise, so the field may hold any text.
class SpinArrows : public QWidget {
  Q_OBJECT

public:
  SpinArrows(QLineEdit *field, int minimum, int maximum, QWidget *parent);

  int value() const { return value_; }
  // Limited to the range. Writes the field only when the number changes, so a field
  // reading "007" keeps its text when 7 is written.
  void setValue(int value);

  int maximum() const { return maximum_; }
  // The held number stays as it is, even outside the new range, until the next write.
  void setRange(int minimum, int maximum);
  void setMaximum(int maximum) { setRange(minimum_, maximum); }

  // One user step of +1 or -1.
  void step(int delta);

  QLineEdit *field() const { return field_; }

signals:
  void stepped();

protected:
  // A new tooltip, the spin's hint, names the two arrows for screen readers too.
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  // Names the two arrows after what they step.
  void describeArrows(const QString &what);
  void arrowPressed(QToolButton *arrow, int delta);
  // A step by the pointer, an arrow's or the wheel's: the field takes the keyboard first.
  void stepFromPointer(int delta);
  void turnWheel(QWheelEvent *event);
  void followField(const QString &text);
  void writeField();

  QLineEdit *field_;
  QToolButton *up_;
  QToolButton *down_;
  int minimum_;
  int maximum_;
  int value_;
  int wheelTurn_ = 0; // eighths of a degree not yet stepped
};
