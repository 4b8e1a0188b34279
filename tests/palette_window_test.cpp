// The palette of the sixteen basic colours, opened from the main window and driven as a
// user drives it: modal, so answered from a timer armed before the key that opens it.
#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "tests/support/windows_fixture.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/tab_frame.h"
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
using testing_support::Code;
using testing_support::ControlsOf;
using testing_support::Focused;
using testing_support::Press;
using testing_support::RowTexts;
using testing_support::SelectTab;
using testing_support::WhenModal;

namespace {

// Tab positions in modelTabs, compared with currentIndex() and passed to SelectTab, so they have
// to follow the order of the tabs in the window.
constexpr int kHsv = 0, kRgb = 1;

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row
// starts again with start() and relies on nothing the row before it chose.
class PaletteWindowTest : public WindowsFixture {
  Q_OBJECT

private slots:
  void init() { QVERIFY(start()); }
  void cleanup() { finish(); }

  // Two handlers are nested: the outer one answers the palette, and the inner one, armed before
  // Shift+F10 is sent, answers the menu and closes it. Both have to finish before Press returns
  // and entry is compared.
  void shiftF10InThePaletteOpensItsCloseMenu() {
    QString entry;
    WhenModal(window.get(), [this, &entry](QWidget *modal) {
      auto *palette = qobject_cast<PaletteWindow *>(modal);
      if (!Activate(palette)) { // its keys act only once the program has it active
        // QFAIL returns from this lambda only, not from the test, so the palette has to be closed
        // first or Press would stay waiting on it.
        palette->closeWithoutChoosing();
        QFAIL("the palette would not become active");
      }
      WhenModal(window.get(), [&entry](QWidget *popup) {
        // A popup of another kind leaves entry empty and so fails the final comparison, but it is
        // closed all the same.
        if (auto *menu = qobject_cast<QMenu *>(popup))
          entry = menu->actions().value(0)->text();
        popup->close();
      });
      // Sent to the QWindow rather than to a widget, so the key enters through Qt's window-system
      // event handling as a typed one does.
      QTest::keyClick(palette->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
      // Checked once the palette is closed: a check failing here would leave it open.
      (void)QTest::qWaitFor([&entry] { return !entry.isEmpty(); });
      palette->closeWithoutChoosing();
    });
    Press(Qt::Key_W, Qt::ShiftModifier);
    QCOMPARE(entry, QStringLiteral("&Close"));
  }

  // Each key stands for the hexadecimal digit of a colour's index: 9 is blue, A is index 10 and
  // red, F is index 15 and white. The later rows separate closing without a choice (End) from keys
  // that leave the palette open; G is the first letter past the digits.
  void paletteKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("chosen"); // empty: nothing chosen
    QTest::addColumn<bool>("closes");

    QTest::newRow("0 black") << int(Qt::Key_0) << 0 << "#000000" << true;
    QTest::newRow("1 navy") << int(Qt::Key_1) << 0 << "#000080" << true;
    QTest::newRow("7 silver") << int(Qt::Key_7) << 0 << "#C0C0C0" << true;
    QTest::newRow("8 gray") << int(Qt::Key_8) << 0 << "#808080" << true;
    QTest::newRow("9 blue") << int(Qt::Key_9) << 0 << "#0000FF" << true;
    QTest::newRow("A red") << int(Qt::Key_A) << 0 << "#FF0000" << true;
    QTest::newRow("Shift+A red") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "#FF0000"
                                 << true;
    QTest::newRow("C lime") << int(Qt::Key_C) << 0 << "#00FF00" << true;
    QTest::newRow("F white") << int(Qt::Key_F) << 0 << "#FFFFFF" << true;
    QTest::newRow("keypad 5, Num Lock on: teal")
        << int(Qt::Key_5) << int(Qt::KeypadModifier) << "#008080" << true;
    // With Num Lock off the keypad sends Clear or End in place of a digit, so these rows pass that
    // key together with the keypad modifier.
    QTest::newRow("keypad 5, Num Lock off: nothing")
        << int(Qt::Key_Clear) << int(Qt::KeypadModifier) << "" << false;
    QTest::newRow("keypad 1, Num Lock off: End")
        << int(Qt::Key_End) << int(Qt::KeypadModifier) << "" << true;
    QTest::newRow("End closes") << int(Qt::Key_End) << 0 << "" << true;
    QTest::newRow("Ctrl+End closes")
        << int(Qt::Key_End) << int(Qt::ControlModifier) << "" << true;
    QTest::newRow("Esc stays") << int(Qt::Key_Escape) << 0 << "" << false;
    QTest::newRow("Return stays") << int(Qt::Key_Return) << 0 << "" << false;
    QTest::newRow("G stays") << int(Qt::Key_G) << 0 << "" << false;
  }

  void paletteKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, chosen);
    QFETCH(bool, closes);

    // A colour outside the palette, so that choosing nothing (#010203) can be told from choosing
    // black (#000000).
    window->setColour(1, 2, 3);
    bool stillOpen = false;
    WhenModal(window.get(), [&](QWidget *modal) {
      auto *palette = qobject_cast<PaletteWindow *>(modal);
      // Offscreen, activation of the new window can lag; its shortcuts (End) act only once the
      // program, not only the window system, has it active.
      if (!Activate(palette)) {
        palette->closeWithoutChoosing();
        QFAIL("the palette would not become active");
      }
      // The key goes where typing would land. When nothing has the focus, or the focus is in
      // another window, the palette itself receives it.
      QWidget *target = Focused() && palette->isAncestorOf(Focused()) ? Focused() : palette;
      QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(mods));
      stillOpen = palette->isVisible();
      // A key that leaves the palette open would otherwise keep Press from returning. Visibility
      // is read first, since this close would hide the answer.
      if (stillOpen)
        palette->closeWithoutChoosing();
    });
    Press(Qt::Key_W, Qt::ShiftModifier);
    QCOMPARE(stillOpen, !closes);
    // For "End closes" chosen is empty, so the code must still be #010203 although the palette has
    // gone.
    QCOMPARE(Code(*window), chosen.isEmpty() ? QStringLiteral("#010203") : chosen);
  }

  // The symbol counts first: Dvorak e in the place of D gives 14, not 13. Where the symbol is
  // punctuation or a letter of another script, the keycode's place on the keyboard decides, so
  // keycode 38 with a Cyrillic or Greek letter gives 10. The result -1 means no colour.
  void paletteKeyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("x11Keycode");
    QTest::addColumn<int>("index");
    QTest::newRow("Shift+1 on the top row is 1") << int(Qt::Key_Exclam) << 10u << 1;
    QTest::newRow("Shift+0 on the top row is 0") << int(Qt::Key_ParenRight) << 19u << 0;
    QTest::newRow("AZERTY & key is 1") << int(Qt::Key_Ampersand) << 10u << 1;
    // Keycode 0 carries no position, and the symbol alone is not enough: the same ! gives 1 with
    // keycode 10.
    QTest::newRow("! without a keycode is nothing") << int(Qt::Key_Exclam) << 0u << -1;
    // The keypad has no fallback by position: keycode 84 gives 5 only when the symbol is itself
    // the digit.
    QTest::newRow("keypad 5 with Num Lock off is nothing") << int(Qt::Key_Clear) << 84u << -1;
    QTest::newRow("keypad 5 with Num Lock on is 5") << int(Qt::Key_5) << 84u << 5;
    QTest::newRow("Tab is nothing") << int(Qt::Key_Tab) << 23u << -1;
    QTest::newRow("Cyrillic EF in the place of A is A") << 0x424 << 38u << 10;
    QTest::newRow("Cyrillic A in the place of F is F") << 0x410 << 41u << 15;
    QTest::newRow("Cyrillic ES in the place of C is C") << 0x421 << 54u << 12;
    QTest::newRow("Greek alpha in the place of A is A") << 0x391 << 38u << 10;
    // A Latin letter that is no hexadecimal digit does not fall back to its position, so s in the
    // place of D gives nothing rather than 13.
    QTest::newRow("Colemak s in the place of D is nothing") << int(Qt::Key_S) << 40u << -1;
    QTest::newRow("Dvorak e in the place of D is E") << int(Qt::Key_E) << 40u << 14;
    QTest::newRow("Cyrillic in the place of G is nothing") << 0x41f << 42u << -1;
  }

  // Calls the mapping directly, because the keys simulated by QTest::keyClick carry no native
  // keycode and could not stand for other layouts.
  void paletteKeyCodes() {
    QFETCH(int, key);
    QFETCH(uint, x11Keycode);
    QFETCH(int, index);
    QCOMPARE(basicColourIndexOfKey(key, x11Keycode), index);
  }

  void navyOnTheHsvTab() {
    // RowTexts gives the numbers of the selected tab, so the test depends on HSV being the one in
    // front.
    QCOMPARE(ControlsOf(*window).modelTabs->currentIndex(), kHsv);
    WhenModal(window.get(), [](QWidget *modal) { QTest::keyClick(modal, Qt::Key_1); });
    Press(Qt::Key_W, Qt::ShiftModifier);
    // Navy is (0, 0, 128): hue 240 degrees, full saturation as 255, and value 128 on the same 0 to
    // 255 scale.
    QCOMPARE(RowTexts(*window), (QStringList{"240", "255", "128"}));
    QCOMPARE(Code(*window), QStringLiteral("#000080"));
  }

  void clickingASwatchChoosesItsColour() {
    QVERIFY(SelectTab(*window, kRgb));
    WhenModal(window.get(), [](QWidget *modal) {
      auto *palette = qobject_cast<PaletteWindow *>(modal);
      // Swatches are indexed like the keys, so 11 lies between A red (10) and C lime (12).
      QTest::mouseClick(ControlsOf(*palette).swatches[11], Qt::LeftButton); // fuchsia
    });
    QTest::mouseClick(ControlsOf(*window).basicColoursButton, Qt::LeftButton);
    // Retries while events are processed, so the rows may settle after the click returns; the code
    // is then compared once.
    QTRY_COMPARE(RowTexts(*window), (QStringList{"255", "0", "255"}));
    QCOMPARE(Code(*window), QStringLiteral("#FF00FF"));
  }

  void paletteOpensOverTheMainWindowsCorner() {
    QPoint place;
    WhenModal(window.get(), [&place](QWidget *modal) {
      // Read while the palette is still open. For a top-level window pos() includes the frame,
      // which is why it is compared with frameGeometry() and not geometry().
      place = modal->pos();
      static_cast<PaletteWindow *>(modal)->closeWithoutChoosing();
    });
    Press(Qt::Key_W, Qt::ShiftModifier);
    QCOMPARE(place, window->frameGeometry().topLeft());
  }
};

QTEST_MAIN(PaletteWindowTest)
#include "palette_window_test.moc"
