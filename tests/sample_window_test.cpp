// The sample window beside the main window, driven as a user drives them: keys go to the
// focused widget, and what is checked is what the windows show and copy.
#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "tests/support/windows_fixture.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/tab_frame.h"
#include "ui/look/painted_colour.h"
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using testing_support::Activate;
using testing_support::BackColourOf;
using testing_support::ClipboardText;
using testing_support::Code;
using testing_support::ControlsOf;
using testing_support::Focused;
using testing_support::Press;
using testing_support::TextColourOf;
using testing_support::TypeInto;

// Each test drives a main window and its sample window by key presses, clicks and direct calls,
// then reads colours, hints and clipboard text back from the widgets. init and cleanup put the
// fixture's start and finish around every test, and the windows and the terminated count come from
// that fixture. The tests take for granted that they begin with black text on white, the text as
// the selected target and the sample window hidden. Shift+S shows the sample window without giving
// it the keyboard, so a test that sends it keys activates it first.
class SampleWindowTest : public WindowsFixture {
  Q_OBJECT

private slots:
  // When this check fails, Qt Test leaves out the test function that would have followed, so no
  // test runs on windows that did not start.
  void init() { QVERIFY(start()); }
  void cleanup() { finish(); }

  // The main window keeps the keyboard while the sample window shows beside it; the sample
  // window's hints show all the same.
  void sampleWindowShowsHintsWhileTheMainWindowHasTheKeyboard() {
    Press(Qt::Key_S, Qt::ShiftModifier);
    QVERIFY(sample->isVisible());
    // If the sample window had become active, a hint would show anyway and the rest would prove
    // nothing.
    QCOMPARE(QApplication::activeWindow(), window.get());
    // The move goes to the native window, not to the button, so Qt itself has to find the widget
    // under the pointer.
    QTest::mouseMove(sample->windowHandle(),
                     ControlsOf(*sample).copyButton->geometry().center());
    // A hint comes up only after a delay, hence the polling check.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("クリップボードへ\nBODY Tag でコピー"));
    // The hint belongs to the application rather than to a window, so one left open could be seen
    // by the next test.
    QToolTip::hideText();
  }

  void sampleWindowCopiesBlackOnWhiteAfterStart() {
    sample->copyBodyTag();
    QCOMPARE(ClipboardText(), QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">"));
  }

  void sampleWindowFollowsTheColourWhileHidden() {
    QVERIFY(!sample->isVisible());
    window->setColour(64, 128, 192);
    // The last argument is the gamma: 18 until a test types another value into the gamma field.
    // The new colour goes to the text, the target selected at the start.
    QCOMPARE(TextColourOf(ControlsOf(*sample).sampleLines[0]), paintedColour(64, 128, 192, 18));
    QCOMPARE(BackColourOf(ControlsOf(*sample).backdrop), QColor(Qt::white));
    Press(Qt::Key_S, Qt::ShiftModifier);
    QVERIFY(sample->isVisible());
    QCOMPARE(QApplication::activeWindow(), window.get()); // the keyboard stays
    QCOMPARE(sample->pos(), sample->rememberedPlace());
  }

  void backgroundTargetTakesTheNewColours() {
    // Button 1 selects the background and button 0 the text. Selecting a target loads its stored
    // colour into the main window.
    ControlsOf(*sample).targetButtons[1]->click();
    QCOMPARE(Code(*window),
             QStringLiteral("#FFFFFF")); // the stored background came to the main
    window->setColour(0, 0, 128);
    QCOMPARE(BackColourOf(ControlsOf(*sample).backdrop), paintedColour(0, 0, 128, 18));
    // The text must stay as it was, because only the selected target takes the new colour.
    QCOMPARE(TextColourOf(ControlsOf(*sample).sampleLines[3]), QColor(Qt::black));
    sample->copyBodyTag();
    // The tag names the stored colour, not the painted one: 0, 0, 128 gives #000080.
    QCOMPARE(ClipboardText(), QStringLiteral("<BODY BGCOLOR=\"#000080\" TEXT=\"#000000\">"));
    ControlsOf(*sample).targetButtons[0]->click();
    QCOMPARE(Code(*window), QStringLiteral("#000000"));
  }

  void gammaRepaintsOnlyTheSelectedTarget() {
    window->setColour(64, 64, 64); // the text
    QCOMPARE(TextColourOf(ControlsOf(*sample).backdrop), paintedColour(64, 64, 64, 18));
    ControlsOf(*sample).targetButtons[1]->click();
    window->setColour(128, 128, 128); // the background
    // The click before went to the sample window, while the typing needs the main window's field
    // to have the keyboard.
    QVERIFY(Activate(window.get()));
    QVERIFY(TypeInto(ControlsOf(*window).gammaField, "10"));
    QCOMPARE(BackColourOf(ControlsOf(*sample).backdrop), paintedColour(128, 128, 128, 10));
    QCOMPARE(TextColourOf(ControlsOf(*sample).backdrop),
             paintedColour(64, 64, 64, 18)); // as last painted
    // Selecting the text again loads its stored 64, 64, 64 and paints it, this time under gamma
    // 10.
    ControlsOf(*sample).targetButtons[0]->click();
    QCOMPARE(TextColourOf(ControlsOf(*sample).backdrop), paintedColour(64, 64, 64, 10));
    QCOMPARE(TextColourOf(ControlsOf(*sample).targetGroup), paintedColour(64, 64, 64, 10));
    // The background was already painted under 10 and must not fall back when the target changes.
    QCOMPARE(BackColourOf(ControlsOf(*sample).targetGroup), paintedColour(128, 128, 128, 10));
  }

  // The panel's hint tells the contrast of the text colour on the background colour, as the
  // BODY tag names them (not as painted under the gamma), and follows every change, the
  // hidden window's too. A screen reader reads both lines with the panel.
  void hintTellsTheContrastOfThePair_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("line");
    // The extreme case: (1 + 0.05) / (0 + 0.05) is 21.
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF"
                                    << "コントラスト比 21.00:1 AAA";
    QTest::newRow("#777777 on white, 4.478 cut, not rounded")
        << "#777777"
        << "#FFFFFF"
        << "コントラスト比 4.47:1 AA（大きな文字のみ）";
    // One step darker than #777777 crosses 4.5, the limit between large text only and AA.
    QTest::newRow("#767676 on white") << "#767676"
                                      << "#FFFFFF"
                                      << "コントラスト比 4.54:1 AA";
    // Red has a luminance of 0.2126, so 1.05 / 0.2626 is 3.998; cutting gives 3.99 where rounding
    // would give 4.00.
    QTest::newRow("red on white") << "#FF0000"
                                  << "#FFFFFF"
                                  << "コントラスト比 3.99:1 AA（大きな文字のみ）";
    QTest::newRow("white on blue") << "#FFFFFF"
                                   << "#0000FF"
                                   << "コントラスト比 8.59:1 AAA";
    QTest::newRow("grey on black") << "#808080"
                                   << "#000000"
                                   << "コントラスト比 5.31:1 AA";
    QTest::newRow("white on white") << "#FFFFFF"
                                    << "#FFFFFF"
                                    << "コントラスト比 1.00:1 不足";
  }

  void hintTellsTheContrastOfThePair() {
    QFETCH(QString, text);
    QFETCH(QString, back);
    QFETCH(QString, line);
    QVERIFY(
        TypeInto(ControlsOf(*window).gammaField, "10")); // painted far from the stored colours
    const QColor t(text), b(back);
    // The target must be selected before its colour is set, since selecting loads the stored
    // colour over whatever the main window held.
    ControlsOf(*sample).targetButtons[1]->click();
    window->setColour(b.red(), b.green(), b.blue());
    ControlsOf(*sample).targetButtons[0]->click();
    window->setColour(t.red(), t.green(), t.blue());
    QVERIFY(!sample->isVisible());
    const QString hint = QStringLiteral("表示サンプル\n") + line;
    QWidget *backdrop = ControlsOf(*sample).backdrop;
    QCOMPARE(backdrop->toolTip(), hint);
    QCOMPARE(backdrop->accessibleName(), hint);
    QCOMPARE(backdrop->accessibleDescription(), hint);
  }

  void contrastHintShowsOverTheSampleLines() {
    window->setColour(0x77, 0x77, 0x77);
    Press(Qt::Key_S, Qt::ShiftModifier);
    QTest::mouseMove(sample->windowHandle(),
                     ControlsOf(*sample).sampleLines[7]->geometry().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("表示サンプル\nコントラスト比 4.47:1 AA（大きな文字のみ）"));
    // A change of colour while the hint shows rewrites it in place.
    window->setColour(0, 0, 0);
    // The pointer has not moved, so the new text can come only from the change of colour.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("表示サンプル\nコントラスト比 21.00:1 AAA"));
    QToolTip::hideText();
  }

  void sampleWindowKeysActOnlyInIt() {
    Press(Qt::Key_S, Qt::ShiftModifier);
    QVERIFY(Activate(sample.get()));
    QCOMPARE(Focused(), ControlsOf(*sample).closeButton); // the first activation
    sample->move(100, 50);
    const QString codeBefore = Code(*window);
    // Ctrl+N would invert the colour in the main window, so an unchanged code shows that the key
    // did not get through.
    Press(Qt::Key_N, Qt::ControlModifier); // a main window key does nothing here
    QCOMPARE(Code(*window), codeBefore);
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ClipboardText(), QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">"));
    // End in the main window asks to end the program; here it only hides the sample window, so the
    // count of end requests stays at 0.
    Press(Qt::Key_End);
    QVERIFY(!sample->isVisible());
    QCOMPARE(terminated, 0);
    QCOMPARE(sample->rememberedPlace(), sample->frameGeometry().topLeft());
  }

  void sampleWindowAccessKeysWorkWithAndWithoutAlt_data() {
    QTest::addColumn<int>("mods");
    QTest::newRow("bare") << int(Qt::NoModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
  }

  void sampleWindowAccessKeysWorkWithAndWithoutAlt() {
    QFETCH(int, mods);
    Press(Qt::Key_S, Qt::ShiftModifier);
    QVERIFY(Activate(sample.get()));
    Press(Qt::Key_B, Qt::KeyboardModifiers(mods));
    // The effect of an access key may land a moment after the press, so each step waits for it
    // before the next key goes out.
    QTRY_VERIFY(sample->backgroundSelected());
    // The target goes back to the text, so both letters are seen to switch it.
    Press(Qt::Key_L, Qt::KeyboardModifiers(mods));
    QTRY_VERIFY(!sample->backgroundSelected());
    Press(Qt::Key_C, Qt::KeyboardModifiers(mods));
    QTRY_COMPARE(ClipboardText(),
                 QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">"));
    Press(Qt::Key_X, Qt::KeyboardModifiers(mods));
    QTRY_VERIFY(!sample->isVisible());
  }

  void sampleCommandPutsTheWindowWhereItWasLastClosed() {
    Press(Qt::Key_S, Qt::ShiftModifier);
    sample->move(200, 100);
    sample->hideRememberingPlace(); // remembers (200, 100)
    Press(Qt::Key_S, Qt::ShiftModifier);
    sample->move(300, 300); // dragged, not closed
    // The window is still visible, so this command moves it back to the remembered (200, 100)
    // instead of leaving it at (300, 300).
    Press(Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(sample->pos(), QPoint(200, 100));
  }
};

QTEST_MAIN(SampleWindowTest)
#include "sample_window_test.moc"
