#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QSet>

class QKeyEvent;
class QWidget;

// Makes the window's command keys win over a focused field: a field claims End, Ctrl+C and
// typed capitals for itself unless it is refused them. Every other combination still
// reaches the field.
class CommandKeys : public QObject {
  Q_OBJECT

public:
  CommandKeys(QSet<QKeyCombination> keys, QObject *parent);
  // Watches every control of the window.
  void watch(QWidget *window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QSet<QKeyCombination> keys_;
};

// Presses the window's button, or selects the radio button, whose access key is the key
// typed without Alt. Returns whether one was found.
bool pressByAccessKey(QWidget *window, const QKeyEvent *event);
