// Picking a colour through the desktop portal, against a fake portal on a private session
// bus (the test runs under dbus-run-session). Offscreen there is no X server to read, so
// the portal is the only way a colour comes in.
#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/preview_panel.h"
#include "ui/look/painted_colour.h"
#include "ui/main_window.h"
#include "ui/picking/screen_picker.h"
#include "ui/sample_window.h"

#include <QCursor>
#include <QDBusConnection>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using testing_support::Activate;
using testing_support::Code;
using testing_support::ControlsOf;
using testing_support::Press;
using testing_support::Shown;

class ScreenPickerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> window;
  std::unique_ptr<SampleWindow> sample;
  QProcess portal;
  QString portalOutput;
  QString boxText;
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  int boxes = 0;

  static void pressPick() { Press(Qt::Key_P, Qt::ControlModifier); }

  // Starts the stand-in portal and waits until it is on the bus; false, with what was seen
  // logged, when it never says so.
  [[nodiscard]] bool startPortal(const QStringList &arguments) {
    portal.setProgram(QStringLiteral(FAKE_PORTAL));
    portal.setArguments(arguments);
    portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal.start();
    if (!portal.waitForStarted()) {
      qWarning("the stand-in portal did not start: %s", qPrintable(portal.errorString()));
      return false;
    }
    if (!QTest::qWaitFor([this] {
          portal.waitForReadyRead(50);
          portalOutput += QString::fromUtf8(portal.readAllStandardOutput());
          return portalOutput.contains(QLatin1String("ready\n"));
        })) {
      qWarning("the stand-in portal never said it was ready; it said '%s'",
               qPrintable(Shown(portalOutput)));
      return false;
    }
    return true;
  }

  QStringList portalLines() {
    portalOutput += QString::fromUtf8(portal.readAllStandardOutput());
    return portalOutput.split(QLatin1Char('\n'));
  }
  // The PickColor calls the portal has seen so far.
  QStringList calls() { return portalLines().filter(QRegularExpression("^PickColor")); }
  bool portalSaid(const char *line) { return portalLines().contains(QLatin1String(line)); }

  // The passing note beside the pointer, if it is shown.
  static QWidget *shownNote() {
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *top : windows)
      if (top->objectName() == QLatin1String("pigmoraPassingNote") && top->isVisible())
        return top;
    return nullptr;
  }

  // Answers every error box as it comes up, noting what it said.
  void answerBoxes() {
    auto *poll = new QTimer(window.get());
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [this] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible())
        return;
      ++boxes;
      boxText = box->text();
      boxIcon = box->icon();
      QCOMPARE(box->windowTitle(), QStringLiteral("Pigmora."));
      box->button(QMessageBox::Ok)->click();
    });
    poll->start();
  }

  // Presses Ctrl+P in a field and waits until the pick has ended; false, with what was seen
  // logged, when it never ends.
  [[nodiscard]] bool pickFromAField() {
    ControlsOf(*window).rowFields[1]->setFocus(Qt::OtherFocusReason);
    pressPick();
    auto *picker = window->findChild<ScreenPicker *>();
    if (!picker) {
      qWarning("Ctrl+P made no picker");
      return false;
    }
    if (!QTest::qWaitFor([picker] { return !picker->isPicking(); }, 10000)) {
      qWarning("the pick still waits after 10 s; the portal said '%s'",
               qPrintable(Shown(portalLines().join(QLatin1Char('|')))));
      return false;
    }
    return true;
  }

private slots:
  void initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
      QSKIP("needs a session bus: run it under dbus-run-session");
    qputenv("WAYLAND_DISPLAY", "wayland-pigmora-test");
  }

  void init() {
    window = std::make_unique<MainWindow>();
    sample = std::make_unique<SampleWindow>(*window);
    window->setSampleWindow(sample.get());
    QVERIFY(Activate(window.get()));
    window->setColour(200, 100, 50);
    boxes = 0;
    boxText.clear();
    portalOutput.clear();
    answerBoxes();
  }

  void cleanup() {
    if (portal.state() != QProcess::NotRunning) {
      portal.kill();
      portal.waitForFinished();
    }
    sample.reset();
    window.reset();
  }

  void portalAnswers_data() {
    QTest::addColumn<QStringList>("portalArguments"); // none: no portal on the bus
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("errorBox");
    QTest::addColumn<bool>("note"); // "No colour was picked." beside the pointer
    const QString unchanged = QStringLiteral("#C86432");
    // The portal answers at once: the answer must not slip past before it is listened for.
    QTest::newRow("0.2, 0.4, 0.6 is #336699")
        << QStringList{"--colour", "0.2,0.4,0.6"} << "#336699" << false << false;
    QTest::newRow("components round to the nearest")
        << QStringList{"--colour", "0.5,0.998,0.002"} << "#80FE01" << false << false;
    QTest::newRow("components held to 0..1")
        << QStringList{"--colour", "1.5,-0.25,1"} << "#FF00FF" << false << false;
    QTest::newRow("cancelled changes nothing, silently")
        << QStringList{"--response", "1"} << unchanged << false << false;
    // The wlroots backend answers 2 for an Esc as for its own failures: the desktop can
    // pick, so no box claims it cannot.
    QTest::newRow("response 2 changes nothing, with a note and no box")
        << QStringList{"--response", "2"} << unchanged << false << true;
    QTest::newRow("an answer without a colour is an error")
        << QStringList{"--colour", "none"} << unchanged << true << false;
    QTest::newRow("no portal on the bus is an error")
        << QStringList{} << unchanged << true << false;
  }

  void portalAnswers() {
    QFETCH(QStringList, portalArguments);
    QFETCH(QString, code);
    QFETCH(bool, errorBox);
    QFETCH(bool, note);
    if (!portalArguments.isEmpty())
      QVERIFY(startPortal(portalArguments));

    QVERIFY(pickFromAField());
    QCOMPARE(Code(*window), code);
    QCOMPARE(boxes, errorBox ? 1 : 0);
    const QWidget *shown = shownNote();
    QCOMPARE(shown != nullptr, note);
    if (shown) {
      QCOMPARE(shown->property("text").toString(), QStringLiteral("No colour was picked."));
      // Beside the pointer, and the keyboard stays where it was.
      const QPoint pointer = QCursor::pos();
      QVERIFY2(shown->geometry().adjusted(-40, -40, 40, 40).contains(pointer),
               qPrintable(QStringLiteral("note at %1,%2, pointer at %3,%4")
                              .arg(shown->x())
                              .arg(shown->y())
                              .arg(pointer.x())
                              .arg(pointer.y())));
      QCOMPARE(QApplication::activeWindow(), window.get());
      QCOMPARE(QApplication::focusWidget(), ControlsOf(*window).rowFields[1]);
    }
    if (errorBox) {
      QVERIFY2(boxText.startsWith(QLatin1String("The desktop offers no colour picking.")),
               qPrintable(boxText));
      QCOMPARE(boxIcon, QMessageBox::Critical);
    }
    if (!portalArguments.isEmpty()) {
      const QStringList seen = calls();
      QCOMPARE(seen.size(), 1);
      QVERIFY2(seen[0].endsWith(QLatin1String(" pigmora1")), qPrintable(seen[0])); // the token
    }
    // As a palette choice: the code, the preview and the sample window's target.
    const pigmora::Triple rgb = window->colourState().Rgb;
    QCOMPARE(QString::fromStdString(pigmora::HexCode(rgb[0], rgb[1], rgb[2])), code);
    QCOMPARE(ControlsOf(*window).preview->colour(),
             paintedColour(rgb[0], rgb[1], rgb[2], window->gamma()));
    QCOMPARE(sample->textRgb(), rgb);
    QVERIFY(ControlsOf(*window).onTopTimer->isActive()); // back on after the pick
  }

  // The portal is slow to reply and slower to answer: meanwhile the window paints, the
  // timer rests (stay-on-top switched off and on too), and another Ctrl+P asks nothing more.
  void waitingLeavesTheEventLoopRunning() {
    QVERIFY(startPortal({"--reply-delay", "1500", "--answer-delay", "1500"}));
    QSignalSpy painted(ControlsOf(*window).preview, &PreviewPanel::painted);
    pressPick();
    QVERIFY(!ControlsOf(*window).onTopTimer->isActive());
    ControlsOf(*window).preview->update();
    QTRY_VERIFY(painted.count() > 0);
    QVERIFY2(!portalSaid("replied"), "painted only after the portal's reply");

    QTRY_VERIFY_WITH_TIMEOUT(portalSaid("replied"), 10000);
    painted.clear();
    ControlsOf(*window).preview->update();
    QTRY_VERIFY(painted.count() > 0);
    pressPick();
    Press(Qt::Key_T, Qt::ControlModifier); // stay-on-top off and on again: still waiting
    Press(Qt::Key_T, Qt::ControlModifier);
    QVERIFY(window->onTop());
    QVERIFY(!ControlsOf(*window).onTopTimer->isActive());
    QVERIFY2(!portalSaid("answered"), "painted only after the portal's answer");
    QCOMPARE(Code(*window), QStringLiteral("#C86432"));

    QTRY_COMPARE_WITH_TIMEOUT(Code(*window), QStringLiteral("#336699"), 10000);
    QTRY_VERIFY(ControlsOf(*window).onTopTimer->isActive());
    QCOMPARE(calls().size(), 1);
    QCOMPARE(boxes, 0);

    pressPick(); // once it has answered, the next Ctrl+P asks again
    QTRY_COMPARE(calls().size(), 2);
  }

  // After a pick the portal ended without a colour, the note goes by itself or at the next
  // input, and nothing stands in the way of the next pick.
  void noteAfterResponseTwoPasses_data() {
    QTest::addColumn<QString>("input"); // what the user does once the note is up
    QTest::newRow("nothing: it goes by itself") << "nothing";
    QTest::newRow("a key") << "key";
    QTest::newRow("a click") << "click";
    QTest::newRow("Ctrl+P at once: a new pick") << "pick";
  }

  void noteAfterResponseTwoPasses() {
    QFETCH(QString, input);
    QVERIFY(startPortal({"--response", "2", "--answer-delay", "200"}));
    QVERIFY(pickFromAField());
    QWidget *note = shownNote();
    QVERIFY(note);
    if (input == QLatin1String("nothing")) {
      QTest::qWait(1000);
      QVERIFY2(note->isVisible(), "shown long enough to be read");
      QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 8000);
    } else if (input == QLatin1String("key")) {
      // The key that dismisses the note still does what it does.
      QLineEdit *field = ControlsOf(*window).rowFields[1];
      field->setCursorPosition(0);
      QTest::keyClick(field, Qt::Key_Right);
      QCOMPARE(field->cursorPosition(), 1);
      QTRY_VERIFY(!note->isVisible());
    } else if (input == QLatin1String("click")) {
      // So does the click: it takes the focus where it lands.
      QTest::mouseClick(ControlsOf(*window).codeField, Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget(), ControlsOf(*window).codeField);
      QTRY_VERIFY(!note->isVisible());
    } else {
      pressPick();
      QTRY_COMPARE(calls().size(), 2);
      QVERIFY(!note->isVisible());
      auto *picker = window->findChild<ScreenPicker *>();
      QTRY_VERIFY_WITH_TIMEOUT(!picker->isPicking(), 10000);
      QVERIFY(shownNote()); // the second pick ended as the first did
    }
    QCOMPARE(boxes, 0);
    QTRY_VERIFY(ControlsOf(*window).onTopTimer->isActive());
  }

  void timerStaysOffAfterAPickWhenNotOnTop() {
    QVERIFY(startPortal({"--response", "1"}));
    Press(Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!window->onTop());
    QVERIFY(pickFromAField());
    QCOMPARE(calls().size(), 1);
    QVERIFY(!ControlsOf(*window).onTopTimer->isActive());
  }
};

QTEST_MAIN(ScreenPickerTest)
#include "screen_picker_test.moc"
