// The small controls the windows are built from, each against its own contract, so that a
// fault points at the control rather than at a whole window.
#include "access_keys.h"
#include "edit_field.h"
#include "spin_arrows.h"
#include "window_driver.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

class ControlsTest : public QObject {
  Q_OBJECT

  // A window with two fields, the first with spin arrows over minimum..maximum.
  struct Fixture {
    QWidget window;
    EditField *field;
    EditField *other;
    SpinArrows *spin;
    Fixture(int minimum, int maximum, const QString &text) {
      field = new EditField(3, &window);
      field->setGeometry(0, 0, 40, 24);
      field->setText(text);
      spin = new SpinArrows(field, minimum, maximum, &window);
      spin->setGeometry(40, 0, 14, 24);
      other = new EditField(3, &window);
      other->setGeometry(60, 0, 40, 24);
      window.resize(120, 30);
    }
  };

private slots:
  // --- Spin arrows ---

  void spinStepWrapsAroundTheRange_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");
    QTest::newRow("up in the middle") << 0 << 255 << "7" << +1 << "8";
    QTest::newRow("up at the maximum wraps to the minimum") << 0 << 255 << "255" << +1 << "0";
    QTest::newRow("down at the minimum wraps to the maximum") << 0 << 359 << "0" << -1 << "359";
    QTest::newRow("up at 22 wraps to 10") << 10 << 22 << "22" << +1 << "10";
    QTest::newRow("down from a field reading 007") << 0 << 255 << "007" << -1 << "6";
  }

  void spinStepWrapsAroundTheRange() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, before);
    QFETCH(int, delta);
    QFETCH(QString, after);
    Fixture f(minimum, maximum, before);
    QSignalSpy clicked(f.spin, &SpinArrows::clicked);
    f.spin->step(delta);
    QCOMPARE(f.field->text(), after);
    QCOMPARE(f.spin->position(), after.toInt());
    QCOMPARE(clicked.count(), 1);
  }

  // The held number follows the field only while it reads a plain decimal in range.
  void spinFollowsOnlyPlainDecimalsInRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("held");
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("007") << "007" << 7;
    QTest::newRow("+5") << "+5" << 5;
    QTest::newRow("300 above the range") << "300" << 42;
    QTest::newRow("-1 below the range") << "-1" << 42;
    QTest::newRow("$FF hexadecimal") << "$FF" << 42;
    QTest::newRow("x") << "x" << 42;
    QTest::newRow("leading blank") << " 5" << 42;
    QTest::newRow("empty") << "" << 42;
  }

  void spinFollowsOnlyPlainDecimalsInRange() {
    QFETCH(QString, typed);
    QFETCH(int, held);
    Fixture f(0, 255, QStringLiteral("42"));
    f.field->setText(typed);
    QCOMPARE(f.spin->position(), held);
    QCOMPARE(f.field->text(), typed); // the field holds any text
  }

  void spinWritesTheFieldOnlyForANewNumber() {
    Fixture f(0, 255, QStringLiteral("007"));
    f.spin->setPosition(7);
    QCOMPARE(f.field->text(), QStringLiteral("007"));
    f.spin->setPosition(8);
    QCOMPARE(f.field->text(), QStringLiteral("8"));
    f.spin->setPosition(999); // limited to the range
    QCOMPARE(f.field->text(), QStringLiteral("255"));
  }

  void spinRangeChangeKeepsTheHeldNumber() {
    Fixture f(0, 359, QStringLiteral("300"));
    f.spin->setMaximum(255);
    QCOMPARE(f.spin->position(), 300);
    QCOMPARE(f.field->text(), QStringLiteral("300"));
  }

  void spinArrowTakesTheFocusIntoItsFieldThenSteps() {
    Fixture f(0, 255, QStringLiteral("10"));
    f.window.show();
    QVERIFY(testing_support::Activate(&f.window));
    f.other->setFocus(Qt::MouseFocusReason);
    QSignalSpy left(f.other, &EditField::left);
    QTest::mouseClick(testing_support::Arrow(f.spin, true), Qt::LeftButton);
    QCOMPARE(left.count(), 1);
    QCOMPARE(QApplication::focusWidget(), f.field);
    QCOMPARE(f.field->text(), QStringLiteral("11"));
    QTest::keyClick(f.field, Qt::Key_Down); // the keys step too
    QCOMPARE(f.field->text(), QStringLiteral("10"));
  }

  // A modal window that comes up while an arrow is held takes the release: the arrow lets
  // go instead of stepping on behind it.
  void spinArrowLetsGoUnderAModalWindow() {
    Fixture f(0, 255, QStringLiteral("10"));
    QToolButton *up = testing_support::Arrow(f.spin, true);
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(f.field->text(), QStringLiteral("11"));
    QDialog box;
    box.setModal(true);
    box.show();
    QTest::qWait(up->autoRepeatDelay() + 4 * up->autoRepeatInterval());
    QCOMPARE(f.field->text(), QStringLiteral("11"));
    QVERIFY(!up->isDown());
  }

  // --- Edit field ---

  void fieldIsLeftOnlyForAnotherControl_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("leaves");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << 1;
    QTest::newRow("a click elsewhere") << int(Qt::MouseFocusReason) << 1;
    QTest::newRow("the window deactivated") << int(Qt::ActiveWindowFocusReason) << 0;
    QTest::newRow("a context menu opened") << int(Qt::PopupFocusReason) << 0;
  }

  void fieldIsLeftOnlyForAnotherControl() {
    QFETCH(int, reason);
    QFETCH(int, leaves);
    Fixture f(0, 255, QStringLiteral("1"));
    QSignalSpy left(f.field, &EditField::left);
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(f.field, &out);
    QCOMPARE(left.count(), leaves);
  }

  void fieldKeepsItsSelectionWhenGivenItsOwnText() {
    Fixture f(0, 255, QStringLiteral("123"));
    f.field->selectAll();
    f.field->setTextIfChanged(QStringLiteral("123"));
    QCOMPARE(f.field->selectedText(), QStringLiteral("123"));
    f.field->setTextIfChanged(QStringLiteral("124"));
    QCOMPARE(f.field->text(), QStringLiteral("124"));
  }

  // --- Command keys ---

  // Exactly the command keys are refused to a focused field; every other combination
  // stays the field's.
  void commandKeysAreRefusedToTheField_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("refused");
    QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad End") << int(Qt::Key_End) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+S") << int(Qt::Key_S) << int(Qt::ShiftModifier) << true;
  }

  void commandKeysAreRefusedToTheField() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, refused);
    Fixture f(0, 255, QStringLiteral("12"));
    CommandKeys keys({Qt::Key_End, Qt::CTRL | Qt::Key_C, Qt::SHIFT | Qt::Key_S}, &f.window);
    keys.watch(&f.window);
    const QString text = key == Qt::Key_S ? QStringLiteral("S") : QString();
    QKeyEvent claim(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(mods), text);
    claim.ignore(); // as a shortcut is offered: the control accepts what it claims
    QApplication::sendEvent(f.field, &claim);
    QCOMPARE(!claim.isAccepted(), refused);
  }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
