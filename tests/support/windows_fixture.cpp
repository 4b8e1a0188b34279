/*
 * Builds the main and sample windows for a test and tears them down in reverse order, since the
 * sample window is constructed on the main one.
 */
#include "tests/support/windows_fixture.h"

#include "tests/support/window_driver.h"

#include <QClipboard>
#include <QGuiApplication>

bool WindowsFixture::start() {
  window = std::make_unique<MainWindow>();
  sample = std::make_unique<SampleWindow>(*window);
  window->setSampleWindow(sample.get());
  // Zeroed here so that each start counts afresh.
  terminated = 0;
  connect(window.get(), &MainWindow::endRequested, this, [this] { ++terminated; });
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  return testing_support::Activate(window.get());
}

void WindowsFixture::finish() {
  sample.reset();
  window.reset();
}
