// The small controls the windows are built from, each against its own contract, so that a
// fault points at the control rather than at a whole window.
#include "tests/support/window_driver.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/paging_slider.h"
#include "ui/controls/spin_arrows.h"
#include "ui/look/window_icon.h"
#include "ui/picking/grab_picker.h"
#include "ui/window/access_keys.h"
#include "ui/window/window_drag.h"
#include "ui/window/window_placement.h"

#include <QColorSpace>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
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

  // Counts the window manager's moves it asks for, which it is always granted.
  class CountingDrag : public WindowDrag {
  public:
    using WindowDrag::WindowDrag;
    int asked = 0;

  protected:
    bool askWindowManagerToMove() override {
      ++asked;
      return true;
    }
  };

  static void sendMouse(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, to->mapFromGlobal(QPointF(global)), QPointF(global), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
  }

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
    QSignalSpy stepped(f.spin, &SpinArrows::stepped);
    f.spin->step(delta);
    QCOMPARE(f.field->text(), after);
    QCOMPARE(f.spin->value(), after.toInt());
    QCOMPARE(stepped.count(), 1);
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
    QCOMPARE(f.spin->value(), held);
    QCOMPARE(f.field->text(), typed); // the field holds any text
  }

  void spinWritesTheFieldOnlyForANewNumber() {
    Fixture f(0, 255, QStringLiteral("007"));
    f.spin->setValue(7);
    QCOMPARE(f.field->text(), QStringLiteral("007"));
    f.spin->setValue(8);
    QCOMPARE(f.field->text(), QStringLiteral("8"));
    f.spin->setValue(999); // limited to the range
    QCOMPARE(f.field->text(), QStringLiteral("255"));
  }

  void spinRangeChangeKeepsTheHeldNumber() {
    Fixture f(0, 359, QStringLiteral("300"));
    f.spin->setMaximum(255);
    QCOMPARE(f.spin->value(), 300);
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

  // --- Window drag ---

  // A press with the button held moves the window only once the pointer has moved: where
  // the window moves itself it follows the pointer, where the window manager moves it the
  // move is asked for once. A motion to the pressed point itself, or with another button,
  // moves nothing.
  void windowDragMovesOnlyAfterThePointerMoves_data() {
    QTest::addColumn<int>("mover");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QPoint>>("motions"); // from the pressed point, button held
    QTest::addColumn<QPoint>("movedBy");        // where the window moves itself
    QTest::addColumn<int>("asked");             // where the window manager moves it
    const int itself = int(WindowDrag::Mover::Itself);
    const int manager = int(WindowDrag::Mover::WindowManager);
    const int left = Qt::LeftButton;
    const QList<QPoint> samePoint{{0, 0}};
    const QList<QPoint> away{{5, 3}, {12, -4}};
    QTest::newRow("itself: motion to the same point")
        << itself << left << samePoint << QPoint() << 0;
    QTest::newRow("itself: motion away") << itself << left << away << QPoint(12, -4) << 0;
    QTest::newRow("itself: right button")
        << itself << int(Qt::RightButton) << away << QPoint() << 0;
    QTest::newRow("manager: motion to the same point")
        << manager << left << samePoint << QPoint() << 0;
    QTest::newRow("manager: motion away, asked once")
        << manager << left << away << QPoint() << 1;
    QTest::newRow("manager: right button")
        << manager << int(Qt::RightButton) << away << QPoint() << 0;
  }

  void windowDragMovesOnlyAfterThePointerMoves() {
    QFETCH(int, mover);
    QFETCH(int, button);
    QFETCH(QList<QPoint>, motions);
    QFETCH(QPoint, movedBy);
    QFETCH(int, asked);

    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    auto *surface = new QWidget(&window);
    surface->setGeometry(0, 0, 200, 100);
    CountingDrag drag(&window, WindowDrag::Mover(mover));
    drag.watch(surface);
    connect(&drag, &WindowDrag::pressed, &drag, [&drag](Qt::MouseButton b, QPoint at) {
      if (b == Qt::LeftButton)
        drag.begin(at);
    });
    const QPoint start = window.pos();
    const QPoint pressedAt = surface->mapToGlobal(QPoint(50, 50));
    const auto held = Qt::MouseButton(button);
    sendMouse(surface, QEvent::MouseButtonPress, pressedAt, held, held);
    for (const QPoint &motion : motions)
      sendMouse(surface, QEvent::MouseMove, pressedAt + motion, Qt::NoButton, held);
    QCOMPARE(window.pos() - start, movedBy);
    QCOMPARE(drag.asked, asked);
    sendMouse(surface, QEvent::MouseButtonRelease, pressedAt, held, Qt::NoButton);
  }

  // --- Paging slider ---

  // A press anywhere in the slider's box pages toward it, above or below the thin groove as
  // on it; a press level with the handle pages nowhere.
  void sliderPagesTowardAPressAnywhereInItsBox_data() {
    QTest::addColumn<int>("x"); // -1: level with the handle
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::newRow("right, top edge") << 250 << 0 << 110;
    QTest::newRow("right, 8 px above the groove") << 250 << -8 << 110;
    QTest::newRow("right, on the groove") << 250 << 1000 << 110;
    QTest::newRow("right, bottom edge") << 250 << 31 << 110;
    QTest::newRow("left, top edge") << 4 << 0 << 90;
    QTest::newRow("left, among the ticks") << 4 << 28 << 90;
    QTest::newRow("level with the handle, top edge") << -1 << 0 << 100;
  }

  void sliderPagesTowardAPressAnywhereInItsBox() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, value);
    QWidget window;
    auto *slider = new PagingSlider(Qt::Horizontal, &window);
    slider->setGeometry(0, 0, 276, 32);
    slider->setRange(0, 255);
    slider->setPageStep(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(100);
    window.resize(300, 40);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 255;
    option.sliderPosition = option.sliderValue = 100;
    option.tickPosition = QSlider::TicksBelow;
    option.subControls = QStyle::SC_All;
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderGroove, slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    if (x < 0)
      x = handle.center().x();
    if (y == 1000)
      y = groove.center().y();
    else if (y < 0)
      y = groove.top() + y;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(slider->value(), value);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(slider->value(), value);
  }

  // --- Pointer placement ---

  // The pointer goes where a hidden window asks to be, then after every move the window
  // manager makes once the window shows; a move before that is the window's own asking and
  // is not followed.
  void pointerFollowsOnlyMovesAfterTheWindowShows() {
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    const QPoint point(20, 10);
    QCursor::setPos(5, 5);
    placePointerOn(&window, point);
    QCOMPARE(QCursor::pos(), QPoint(120, 110));
    QMoveEvent early(QPoint(0, 0), QPoint(100, 100));
    QApplication::sendEvent(&window, &early);
    QCOMPARE(QCursor::pos(), QPoint(120, 110));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QPoint &place : {QPoint(400, 200), QPoint(0, 0), QPoint(500, 250)}) {
      window.move(place);
      QTRY_COMPARE(QCursor::pos(), window.mapToGlobal(point));
    }
  }

  // --- Screen colours ---

  // A channel of a pixel, read through its mask, rounded to the nearest 8-bit value.
  void pixelChannelsReadExactlyAtEveryDepth_data() {
    QTest::addColumn<uint>("pixel");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<int>("channel");
    // 16 bits: red 5, green 6, blue 5.
    QTest::newRow("16-bit red 31") << 0xF800u << 0xF800u << 255;
    QTest::newRow("16-bit red 3") << (3u << 11) << 0xF800u << 25;
    QTest::newRow("16-bit green 13") << (13u << 5) << 0x07E0u << 53;
    QTest::newRow("16-bit green 63") << 0x07E0u << 0x07E0u << 255;
    QTest::newRow("16-bit blue 0") << 0xFFE0u << 0x001Fu << 0;
    // 24 bits: eight a channel, as they are.
    QTest::newRow("24-bit green 0x34") << 0x123456u << 0x00FF00u << 0x34;
    QTest::newRow("24-bit blue 0x56") << 0x123456u << 0x0000FFu << 0x56;
    // 30 bits: ten a channel. 0x48 of 1023 is 17.94, so 18 (#12), not 17.
    QTest::newRow("30-bit red 0x048") << (0x048u << 20) << 0x3FF00000u << 0x12;
    QTest::newRow("30-bit green 0x0D0") << (0x0D0u << 10) << 0x000FFC00u << 0x34;
    QTest::newRow("30-bit blue 0x159") << 0x159u << 0x000003FFu << 0x56;
    QTest::newRow("30-bit blue 1023") << 0x3FFu << 0x3FFu << 255;
    QTest::newRow("30-bit blue 3") << 3u << 0x3FFu << 1;
    QTest::newRow("no mask") << 0xFFFFFFu << 0u << 0;
  }

  void pixelChannelsReadExactlyAtEveryDepth() {
    QFETCH(uint, pixel);
    QFETCH(uint, mask);
    QFETCH(int, channel);
    QCOMPARE(channelOfPixel(pixel, mask), channel);
  }

  // The icon compiled into the program is the installed PNGs, pixel for pixel, at both sizes:
  // the same pixmaps as an icon read from the files.
  void windowIconIsTheIconsPictures_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
  }

  void windowIconIsTheIconsPictures() {
    QFETCH(int, size);
    const QString png =
        QStringLiteral(PIGMORA_SOURCE_DIR "/resources/pigmora-%1.png").arg(size);
    QVERIFY(QFile::exists(png));
    const QIcon compiled = windowIcon();
    QVERIFY(compiled.availableSizes().contains(QSize(size, size)));
    // Pixels only: the window manager gets words, not a colour space.
    const auto pixelsOf = [size](const QIcon &icon) {
      QImage image =
          icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
      image.setColorSpace(QColorSpace());
      return image;
    };
    QCOMPARE(pixelsOf(compiled), pixelsOf(QIcon(png)));
  }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
