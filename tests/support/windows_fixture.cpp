#include "tests/support/windows_fixture.h"

#include "tests/support/window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

void WindowsFixture::start() {
  window = std::make_unique<MainWindow>();
  sample = std::make_unique<SampleWindow>(*window);
  window->setSampleWindow(sample.get());
  terminated = 0;
  connect(window.get(), &MainWindow::endRequested, this, [this] { ++terminated; });
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  activate(window.get());
}

void WindowsFixture::finish() {
  sample.reset();
  window.reset();
}

void WindowsFixture::activate(QWidget *w) {
  QVERIFY(testing_support::Activate(w));
  QTRY_COMPARE(QApplication::activeWindow(), w);
}

void WindowsFixture::press(int key, Qt::KeyboardModifiers mods) {
  QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key), mods);
}

void WindowsFixture::whenModal(std::function<void(QWidget *)> answer) {
  testing_support::WhenModal(window.get(), std::move(answer));
}

void WindowsFixture::selectTab(int index) { testing_support::SelectTab(*window, index); }

void WindowsFixture::typeInto(QLineEdit *field, const QString &text) {
  testing_support::TypeInto(field, text);
}

QStringList WindowsFixture::rowTexts() const { return testing_support::RowTexts(*window); }

QString WindowsFixture::code() const { return testing_support::Code(*window); }

QString WindowsFixture::clipboard() const { return QGuiApplication::clipboard()->text(); }
