#include "ui/controls/spin_arrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

// A plain decimal with an optional sign: the only form the arrows read from the field.
std::optional<int> decimalOf(const QString &text) {
  if (text.isEmpty() || text.size() > 10)
    return std::nullopt;
  qsizetype i = (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (i == text.size())
    return std::nullopt;
  for (qsizetype k = i; k < text.size(); ++k)
    if (text[k] < u'0' || text[k] > u'9')
      return std::nullopt;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

QToolButton *makeArrow(Qt::ArrowType type, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setArrowType(type);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(400);
  button->setAutoRepeatInterval(50);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

} // namespace

SpinArrows::SpinArrows(QLineEdit *field, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), field_(field), up_(makeArrow(Qt::UpArrow, this)),
      down_(makeArrow(Qt::DownArrow, this)), minimum_(minimum), maximum_(maximum),
      value_(minimum) {
  setFocusPolicy(Qt::NoFocus);
  describeArrows({});
  // pressed() fires at the press and at every auto-repeat; clicked() would add a step at
  // the release.
  connect(up_, &QToolButton::pressed, this, [this] { arrowPressed(up_, +1); });
  connect(down_, &QToolButton::pressed, this, [this] { arrowPressed(down_, -1); });
  connect(field_, &QLineEdit::textChanged, this, &SpinArrows::followField);
  field_->installEventFilter(this);
  up_->installEventFilter(this);
  down_->installEventFilter(this);
  followField(field_->text());
}

void SpinArrows::setValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_)
    return;
  value_ = value;
  writeField();
}

void SpinArrows::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

void SpinArrows::step(int delta) {
  int next = value_ + delta;
  if (next > maximum_)
    next = minimum_;
  else if (next < minimum_)
    next = maximum_;
  if (next == value_)
    return;
  value_ = next;
  writeField();
  emit stepped();
}

void SpinArrows::arrowPressed(QToolButton *arrow, int delta) {
  // A modal window that came up while the arrow is held (the error box of the field just
  // left) takes the release: the arrow lets go instead of stepping on behind it.
  if (QApplication::activeModalWidget()) {
    arrow->setDown(false);
    return;
  }
  stepFromPointer(delta);
}

void SpinArrows::stepFromPointer(int delta) {
  // The arrows belong to their field: a click moves the keyboard focus there first, so the
  // field that had it is left (and corrected) before the step.
  if (!field_->hasFocus())
    field_->setFocus(Qt::MouseFocusReason);
  step(delta);
}

void SpinArrows::turnWheel(QWheelEvent *event) {
  event->accept();
  if (QApplication::activeModalWidget())
    return;
  // A notch is 120; a touchpad sends its scroll in smaller parts, which add up to notches.
  constexpr int kNotch = 120;
  wheelTurn_ += event->angleDelta().y();
  while (wheelTurn_ >= kNotch) {
    wheelTurn_ -= kNotch;
    stepFromPointer(+1);
  }
  while (wheelTurn_ <= -kNotch) {
    wheelTurn_ += kNotch;
    stepFromPointer(-1);
  }
}

bool SpinArrows::eventFilter(QObject *watched, QEvent *event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      step(key->key() == Qt::Key_Up ? +1 : -1);
      return true;
    }
  }
  if (event->type() == QEvent::Wheel &&
      (watched == field_ || watched == up_ || watched == down_) && field_->isEnabled()) {
    turnWheel(static_cast<QWheelEvent *>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool SpinArrows::event(QEvent *event) {
  if (event->type() == QEvent::ToolTipChange)
    describeArrows(toolTip());
  return QWidget::event(event);
}

void SpinArrows::describeArrows(const QString &what) {
  up_->setAccessibleName(what.isEmpty() ? tr("Up") : tr("%1 up").arg(what));
  down_->setAccessibleName(what.isEmpty() ? tr("Down") : tr("%1 down").arg(what));
  up_->setAccessibleDescription(what);
  down_->setAccessibleDescription(what);
}

void SpinArrows::resizeEvent(QResizeEvent *) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

void SpinArrows::followField(const QString &text) {
  const auto value = decimalOf(text);
  if (value && *value >= minimum_ && *value <= maximum_)
    value_ = *value;
}

void SpinArrows::writeField() { field_->setText(QString::number(value_)); }
