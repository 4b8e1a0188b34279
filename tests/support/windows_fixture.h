// The main window and its sample window, made as main() makes them, for the tests of the
// commands, the sample window and the palette: keys go to the focused widget, modal windows
// are answered from a timer armed before the key that opens them.
#pragma once

#include "ui/main_window.h"
#include "ui/sample_window.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;

class WindowsFixture : public QObject {
  Q_OBJECT

protected:
  // A fresh pair with "before" on the clipboard and the main window active; finish() ends
  // them. Ending the program only counts in terminated.
  void start();
  void finish();

  static void activate(QWidget *w);
  static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);

  // Answers the next modal window or pop-up menu once it is up. A timer left unanswered by
  // a failed test ends with that test.
  void whenModal(std::function<void(QWidget *)> answer);

  void selectTab(int index);
  void typeInto(QLineEdit *field, const QString &text);
  QStringList rowTexts() const;
  QString code() const;
  QString clipboard() const;

  std::unique_ptr<MainWindow> window;
  std::unique_ptr<SampleWindow> sample;
  int terminated = 0;
};
