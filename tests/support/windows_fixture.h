// The main window and its sample window, made as main() makes them, for the tests of the
// commands, the sample window and the palette. The driving is window_driver.h's.
#pragma once

#include "ui/main_window.h"
#include "ui/sample_window.h"

#include <QObject>

#include <memory>

class WindowsFixture : public QObject {
  Q_OBJECT

protected:
  // A fresh pair with "before" on the clipboard and the main window active; false, with what
  // was seen logged, when the window would not become active. finish() ends them, and with
  // them any answer armed for a modal window the test left waiting.
  [[nodiscard]] bool start();
  void finish();

  std::unique_ptr<MainWindow> window;
  std::unique_ptr<SampleWindow> sample;
  int terminated = 0; // ending the program only counts here
};
