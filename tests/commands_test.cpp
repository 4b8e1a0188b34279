// The main window's commands, driven as a user drives them: keys go to the focused widget,
// modal windows are answered from a timer armed before the key that opens them.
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
using testing_support::ClipboardText;
using testing_support::Code;
using testing_support::ControlsOf;
using testing_support::Focused;
using testing_support::Press;
using testing_support::RowTexts;
using testing_support::SelectTab;
using testing_support::TypeInto;
using testing_support::WhenModal;

namespace {

constexpr int kHsv = 0, kRgb = 1, kHsl = 2, kYcc = 4;

} // namespace

class CommandsTest : public WindowsFixture {
  Q_OBJECT

  // Puts the keyboard in a field (typing 12 there), on a button or on the tab bar; false,
  // with what was seen logged, when the field would not take it.
  [[nodiscard]] bool focusOn(const QString &place) {
    if (place == "field")
      return TypeInto(ControlsOf(*window).rowFields[1], "12");
    if (place == "button")
      ControlsOf(*window).sampleButton->setFocus(Qt::TabFocusReason);
    else
      ControlsOf(*window).modelTabs->tabBar()->setFocus(Qt::TabFocusReason);
    return true;
  }

  // Presses a command's key from a place in the main window and answers what it opens.
  // Returns what the opened window showed, if anything.
  QString pressCommand(int key, Qt::KeyboardModifiers mods) {
    QString seen;
    const bool pick = key == Qt::Key_P && mods == Qt::ControlModifier;
    if (key == Qt::Key_F1 || (key == Qt::Key_W && mods == Qt::ShiftModifier) || pick) {
      WhenModal(window.get(), [&seen](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
          seen = box->windowTitle() + QLatin1Char(' ') + box->text();
          box->button(QMessageBox::Ok)->click();
        } else if (auto *palette = qobject_cast<PaletteWindow *>(modal)) {
          seen = QStringLiteral("palette");
          palette->closeWithoutChoosing();
        }
      });
    }
    Press(key, mods); // returns once the modal window is answered
    // Offscreen there is no screen to read: the pick's error box comes up after the key.
    if (pick)
      (void)QTest::qWaitFor([&seen] { return !seen.isEmpty(); }); // checked by the caller
    return seen;
  }

private slots:
  void init() { QVERIFY(start()); }
  void cleanup() { finish(); }

  void contextMenuHoldsItsEntriesInOrder() {
    QStringList entries;
    for (QAction *a : ControlsOf(*window).commandMenu->actions())
      entries << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + " " + a->shortcut().toString());
    QCOMPARE(entries, (QStringList{"&Copy Ctrl+C", "On &Top Ctrl+T", "&Sample Shift+S", "-",
                                   "&W3 Colour Shift+W", "Ne&gative Ctrl+N", "&Randome Ctrl+R",
                                   "&Pick Ctrl+P", "CSS &Forms ", "Paste Co&de Ctrl+Shift+V",
                                   "-", "&About F1", "E&xit End"}));
  }

  // Opens the menu with a right click, its CSS forms with F, and chooses the item at row
  // (none for -1). shown gets the texts the submenu showed; false, with what was seen
  // logged, when the menus showed nothing or stayed open.
  [[nodiscard]] bool chooseCssForm(int row, QStringList &shown) {
    WhenModal(window.get(), [this, row, &shown](QWidget *menu) {
      QTest::keyClick(menu, Qt::Key_F);
      QTRY_VERIFY(QApplication::activePopupWidget() != menu);
      QWidget *forms = QApplication::activePopupWidget();
      QCOMPARE(forms, window->findChild<QMenu *>(QStringLiteral("cssFormsMenu")));
      for (QAction *a : static_cast<QMenu *>(forms)->actions())
        shown << a->text();
      if (row < 0) {
        forms->close();
        menu->close();
        return;
      }
      for (int i = 0; i < row; ++i)
        QTest::keyClick(forms, Qt::Key_Down);
      QTest::keyClick(forms, Qt::Key_Return);
    });
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      ControlsOf(*window).preview->geometry().center());
    if (!QTest::qWaitFor([&shown] { return !shown.isEmpty(); }) ||
        !QTest::qWaitFor([] { return !QApplication::activePopupWidget(); })) {
      qWarning("the CSS forms showed '%s' and the pop-up open is %s",
               qPrintable(shown.join(QStringLiteral("', '"))),
               QApplication::activePopupWidget()
                   ? QApplication::activePopupWidget()->metaObject()->className()
                   : "none");
      return false;
    }
    return true;
  }

  void cssFormsShowTheColour_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("#FF8800") << "#FF8800"
                             << QStringList{"#ff8800", "rgb(255 136 0)", "hsl(32 100% 50%)",
                                            "oklch(74.42% 0.1812 56.46)", "≈ darkorange"};
    QTest::newRow("#000000") << "#000000"
                             << QStringList{"#000000", "rgb(0 0 0)", "hsl(0 0% 0%)",
                                            "oklch(0% 0 0)", "black"};
    QTest::newRow("#FFFFFF") << "#FFFFFF"
                             << QStringList{"#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)",
                                            "oklch(100% 0 0)", "white"};
  }

  void cssFormsShowTheColour() {
    QFETCH(QString, colour);
    QFETCH(QStringList, forms);
    const QColor c(colour);
    window->setColour(c.red(), c.green(), c.blue());
    QStringList shown;
    QVERIFY(chooseCssForm(-1, shown));
    QCOMPARE(shown, forms);
    QCOMPARE(ClipboardText(), QStringLiteral("before"));
  }

  // The name shows the exact match plainly, with gray before grey.
  void cssNamedFormPrefersTheExactName_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("name");
    QTest::newRow("#008080") << "#008080"
                             << "teal";
    QTest::newRow("#808080") << "#808080"
                             << "gray";
    QTest::newRow("#D3D3D3") << "#D3D3D3"
                             << "lightgray";
    QTest::newRow("#663399") << "#663399"
                             << "rebeccapurple";
    QTest::newRow("#FF8C01") << "#FF8C01"
                             << "≈ darkorange";
  }

  void cssNamedFormPrefersTheExactName() {
    QFETCH(QString, colour);
    QFETCH(QString, name);
    const QColor c(colour);
    window->setColour(c.red(), c.green(), c.blue());
    QStringList shown;
    QVERIFY(chooseCssForm(-1, shown));
    QCOMPARE(shown.value(4), name);
  }

  // Each item copies its text, the name without its "≈", as plain text.
  void choosingACssFormCopiesItsText_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("copied");
    const char *const copied[] = {"#ff8800", "rgb(255 136 0)", "hsl(32 100% 50%)",
                                  "oklch(74.42% 0.1812 56.46)", "darkorange"};
    for (int row = 0; row < 5; ++row)
      QTest::addRow("%s", copied[row]) << row << QString::fromUtf8(copied[row]);
  }

  void choosingACssFormCopiesItsText() {
    QFETCH(int, row);
    QFETCH(QString, copied);
    window->setColour(255, 136, 0);
    QStringList shown;
    QVERIFY(chooseCssForm(row, shown));
    QCOMPARE(ClipboardText(), copied);
    QCOMPARE(Code(*window), QStringLiteral("#FF8800"));
  }

  // Paste Code makes a CSS colour on the clipboard the current colour, in the rows of the
  // active tab and in the sample window's target; anything else changes nothing and says
  // so in a passing note.
  void pasteCodeReadsACssColour_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("code"); // empty: no colour, nothing changes
    QTest::newRow("#ff8800") << "#ff8800"
                             << "#FF8800";
    QTest::newRow("bare F80") << "F80"
                              << "#FF8800";
    QTest::newRow("rgb(255 136 0) with blanks and ;") << "  rgb(255 136 0);\n"
                                                      << "#FF8800";
    QTest::newRow("hsl(32 100% 50%)") << "hsl(32 100% 50%)"
                                      << "#FF8800";
    QTest::newRow("oklch(74.42% 0.1812 56.46)") << "oklch(74.42% 0.1812 56.46)"
                                                << "#FF8800";
    QTest::newRow("Teal") << "Teal"
                          << "#008080";
    QTest::newRow("rgba with alpha 0.5") << "rgba(0, 128, 128, 0.5)"
                                         << "#008080";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain text") << "hello world"
                                << "";
    QTest::newRow("transparent") << "transparent"
                                 << "";
    QTest::newRow("currentcolor") << "currentcolor"
                                  << "";
    QTest::newRow("var(--x)") << "var(--x)"
                              << "";
    QTest::newRow("#12345") << "#12345"
                            << "";
    QTest::newRow("a megabyte of text") << QString(1 << 20, QLatin1Char('x')) << "";
  }

  void pasteCodeReadsACssColour() {
    QFETCH(QString, pasted);
    QFETCH(QString, code);
    QVERIFY(SelectTab(*window, kRgb));
    Press(Qt::Key_S, Qt::ShiftModifier);
    QTest::mouseClick(ControlsOf(*sample).targetButtons[1], Qt::LeftButton); // background
    QVERIFY(Activate(window.get()));
    window->setColour(1, 2, 3);
    QApplication::clipboard()->setText(pasted);
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[0], "1")); // the key must win over the field
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    auto *note = window->findChild<QLabel *>(QStringLiteral("pigmoraPassingNote"));
    if (code.isEmpty()) {
      QCOMPARE(Code(*window), QStringLiteral("#010203"));
      QVERIFY(note && note->isVisible());
      QCOMPARE(note->text(), QStringLiteral("The clipboard holds no colour."));
      QVERIFY(!QApplication::activeModalWidget()); // never the error box
      return;
    }
    QCOMPARE(Code(*window), code);
    const QColor c(code);
    QCOMPARE(RowTexts(*window),
             (QStringList{QString::number(c.red()), QString::number(c.green()),
                          QString::number(c.blue())}));
    QCOMPARE(sample->backRgb(), (pigmora::Triple{c.red(), c.green(), c.blue()}));
    QVERIFY(!note || !note->isVisible());
  }

  // The note goes at the next key, which still does what it does.
  void theNoColourNoteGoesAtTheNextKeyWhichActs() {
    QApplication::clipboard()->setText(QStringLiteral("nothing"));
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    auto *note = window->findChild<QLabel *>(QStringLiteral("pigmoraPassingNote"));
    QVERIFY(note && note->isVisible());
    Press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Code(*window), QStringLiteral("#FFFFFF"));
    QTRY_VERIFY(!note->isVisible());
  }

  void rightClickInAFieldOpensTheWindowsMenu() {
    QWidget *opened = nullptr;
    WhenModal(window.get(), [&opened](QWidget *popup) {
      opened = popup;
      popup->close();
    });
    QLineEdit *field = ControlsOf(*window).rowFields[1];
    QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                            field->mapToGlobal(field->rect().center()));
    QApplication::sendEvent(field, &event);
    QTRY_VERIFY(opened != nullptr);
    QCOMPARE(opened, ControlsOf(*window).commandMenu);
  }

  // A right press opens the menu wherever it lands, and the focus stays where it was: the
  // field being edited keeps its text, unchecked, until the user leaves it.
  void rightPressOpensTheMenuWithoutMovingTheFocus_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::newRow("x in S, right press on Rnd.") << "x"
                                                 << "Rnd.";
    QTest::newRow("300 in S, right press on W3C") << "300"
                                                  << "W3C";
    QTest::newRow("300 in S, right press on the V slider") << "300"
                                                           << "slider";
    QTest::newRow("300 in S, right press on the tab bar") << "300"
                                                          << "tabs";
    QTest::newRow("x in S, right press on H's field") << "x"
                                                      << "field";
  }

  void rightPressOpensTheMenuWithoutMovingTheFocus() {
    QFETCH(QString, typed);
    QFETCH(QString, target);

    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], typed));
    const std::map<QString, QWidget *> targets{
        {"Rnd.", ControlsOf(*window).randomButton},
        {"W3C", ControlsOf(*window).basicColoursButton},
        {"slider", ControlsOf(*window).rowSliders[2]},
        {"tabs", ControlsOf(*window).modelTabs->tabBar()},
        {"field", ControlsOf(*window).rowFields[0]}};
    QWidget *under = targets.at(target);
    QString opened;
    WhenModal(window.get(), [this, &opened](QWidget *modal) {
      opened = modal == ControlsOf(*window).commandMenu
                   ? QStringLiteral("the menu")
                   : QString::fromLatin1(modal->metaObject()->className());
      modal->close();
    });
    // Through the window, as the window system delivers a press.
    const QPoint at = under->mapTo(window.get(), under->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(!opened.isEmpty());
    QCOMPARE(opened, QStringLiteral("the menu"));
    QTest::qWait(20);
    QCOMPARE(ControlsOf(*window).rowFields[1]->text(), typed);
    QCOMPARE(window->focusWidget(), ControlsOf(*window).rowFields[1]);
  }

  void everyShortcutActsFromEveryPlace_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("command");
    const struct {
      int key;
      Qt::KeyboardModifiers mods;
      const char *command;
    } shortcuts[] = {
        {Qt::Key_C, Qt::ControlModifier, "copy"},
        {Qt::Key_T, Qt::ControlModifier, "top"},
        {Qt::Key_S, Qt::ShiftModifier, "sample"},
        {Qt::Key_W, Qt::ShiftModifier, "palette"},
        {Qt::Key_N, Qt::ControlModifier, "negative"},
        {Qt::Key_R, Qt::ControlModifier, "random"},
        {Qt::Key_P, Qt::ControlModifier, "pick"},
        {Qt::Key_F1, Qt::NoModifier, "about"},
        {Qt::Key_End, Qt::NoModifier, "exit"},
    };
    for (const char *place : {"field", "button", "tabs"})
      for (const auto &s : shortcuts)
        QTest::addRow("%s from %s", s.command, place)
            << QString(place) << s.key << int(s.mods) << QString(s.command);
  }

  void everyShortcutActsFromEveryPlace() {
    QFETCH(QString, place);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, command);

    QVERIFY(focusOn(place));
    const QString codeBefore = Code(*window);
    const QString seen = pressCommand(key, Qt::KeyboardModifiers(mods));

    if (command == "copy") {
      QCOMPARE(ClipboardText(), codeBefore);
      QCOMPARE(Focused(), ControlsOf(*window).rowFields[0]);
    } else if (command == "top") {
      QVERIFY(!window->onTop());
      QCOMPARE(ControlsOf(*window).stayOnTopAction->text(), QStringLiteral("&Normal"));
    } else if (command == "sample") {
      QVERIFY(sample->isVisible());
    } else if (command == "palette") {
      QCOMPARE(seen, QStringLiteral("palette"));
    } else if (command == "negative") {
      QCOMPARE(Code(*window), codeBefore == "#000000" ? QStringLiteral("#FFFFFF") : QString());
    } else if (command == "random") {
      QVERIFY(Code(*window) != codeBefore);
    } else if (command == "pick") {
      QVERIFY2(seen.startsWith(QLatin1String("Pigmora. The desktop offers no colour picking.")),
               qPrintable(seen));
      QCOMPARE(Code(*window), codeBefore);
    } else if (command == "about") {
      QCOMPARE(seen, QStringLiteral("About me. ") + window->aboutText());
    } else if (command == "exit") {
      QCOMPARE(terminated, 1);
    }
    if (command != "exit")
      QCOMPARE(terminated, 0);
    if (place == "field") // the key typed nothing into the field
      QVERIFY2(QRegularExpression("^[0-9]+$")
                   .match(ControlsOf(*window).rowFields[1]->text())
                   .hasMatch(),
               qPrintable(ControlsOf(*window).rowFields[1]->text()));
  }

  void otherCombinationsReachTheField_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text"); // what the key types
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Shift+End selects") << int(Qt::Key_End) << int(Qt::ShiftModifier) << ""
                                       << "12"
                                       << "12";
    QTest::newRow("Home moves") << int(Qt::Key_Home) << 0 << ""
                                << "12"
                                << "";
    QTest::newRow("Ctrl+Shift+C is not copy")
        << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << ""
        << "12"
        << "";
    QTest::newRow("Caps Lock S types") << int(Qt::Key_S) << 0 << "S"
                                       << "12S"
                                       << "";
    QTest::newRow("Caps Lock W types") << int(Qt::Key_W) << 0 << "W"
                                       << "12W"
                                       << "";
    // X11 reports AltGr as no modifier, or as a group switch: not Alt.
    QTest::newRow("AltGr+Q types @") << int(Qt::Key_At) << int(Qt::GroupSwitchModifier) << "@"
                                     << "12@"
                                     << "";
  }

  void otherCombinationsReachTheField() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, selected);

    QVERIFY(TypeInto(ControlsOf(*window).rowFields[0], "12"));
    ControlsOf(*window).rowFields[0]->setCursorPosition(key == Qt::Key_End ? 0 : 2);
    if (key == Qt::Key_Home)
      ControlsOf(*window).rowFields[0]->setCursorPosition(2);
    QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(mods));
    QCOMPARE(ControlsOf(*window).rowFields[0]->text(), field);
    QCOMPARE(ControlsOf(*window).rowFields[0]->selectedText(), selected);
    if (key == Qt::Key_Home)
      QCOMPARE(ControlsOf(*window).rowFields[0]->cursorPosition(), 0);
    QCOMPARE(terminated, 0);
    QCOMPARE(ClipboardText(), QStringLiteral("before"));
    QVERIFY(!sample->isVisible());
  }

  // Ctrl+C copies before the field is corrected; the Copy button is pressed after the
  // field was left, so it copies the corrected colour.
  void copyingWhileAFieldHoldsTooLargeANumber() {
    window->setColour(255, 0, 0); // HSV 0, 255, 255
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], "300"));
    QCOMPARE(Code(*window), QStringLiteral("#FFE1E1")); // S stays at 30
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ClipboardText(), QStringLiteral("#FFE1E1"));
    QCOMPARE(ClipboardText().size(), 7);
    QCOMPARE(ControlsOf(*window).rowFields[1]->text(), QStringLiteral("255"));
    QCOMPARE(Code(*window), QStringLiteral("#FF0000"));

    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], "300"));
    QTest::mouseClick(ControlsOf(*window).copyButton, Qt::LeftButton);
    QCOMPARE(ClipboardText(), QStringLiteral("#FF0000"));
    QCOMPARE(Focused(), ControlsOf(*window).rowFields[0]);
  }

  void negativeTwiceRestoresTheColourOnEveryTab_data() {
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < pigmora::kModelCount; ++tab)
      QTest::addRow("tab %d", tab) << tab;
  }

  void negativeTwiceRestoresTheColourOnEveryTab() {
    QFETCH(int, tab);
    window->setColour(200, 100, 50);
    QVERIFY(SelectTab(*window, tab));
    const QStringList rows = RowTexts(*window);
    QTest::mouseClick(ControlsOf(*window).copyButton,
                      Qt::LeftButton); // focus somewhere harmless
    Press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Code(*window), QStringLiteral("#379BCD"));
    Press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Code(*window), QStringLiteral("#C86432"));
    QCOMPARE(RowTexts(*window), rows);
  }

  void randomColoursRepeatInEveryFreshRun() {
    QStringList first;
    for (int i = 0; i < 4; ++i) {
      Press(Qt::Key_R, Qt::ControlModifier);
      first << Code(*window);
    }
    QCOMPARE(first.removeDuplicates(), 0);
    cleanup();
    QVERIFY(start());
    QStringList second;
    for (int i = 0; i < 4; ++i) {
      QTest::mouseClick(ControlsOf(*window).randomButton, Qt::LeftButton);
      second << Code(*window);
    }
    QCOMPARE(second, first);
  }

  // A tab switch seeds the generator from the clock: the fixed sequence of a fresh run is
  // left behind.
  void aTabSwitchLeavesTheFixedRandomSequence() {
    QStringList fresh;
    for (int i = 0; i < 4; ++i) {
      Press(Qt::Key_R, Qt::ControlModifier);
      fresh << Code(*window);
    }
    cleanup();
    QVERIFY(start());
    QVERIFY(SelectTab(*window, kRgb));
    QStringList afterSwitch;
    for (int i = 0; i < 4; ++i) {
      Press(Qt::Key_R, Qt::ControlModifier);
      afterSwitch << Code(*window);
    }
    QVERIFY2(afterSwitch != fresh, qPrintable(afterSwitch.join(' ')));
  }

  void stayOnTopOffAndOnKeepsColourAndRows_data() {
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < pigmora::kModelCount; ++tab)
      QTest::addRow("tab %d", tab) << tab;
  }

  void stayOnTopOffAndOnKeepsColourAndRows() {
    QFETCH(int, tab);
    window->setColour(12, 200, 99);
    QVERIFY(SelectTab(*window, tab));
    const QStringList rows = RowTexts(*window);
    const QString before = Code(*window);
    Press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(ControlsOf(*window).stayOnTopAction->text(), QStringLiteral("&Normal"));
    QVERIFY(!ControlsOf(*window).onTopTimer->isActive());
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!(sample->windowFlags() & Qt::WindowStaysOnTopHint)); // hidden, and still follows
    QCOMPARE(RowTexts(*window), rows);
    QCOMPARE(Code(*window), before);
    Press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(ControlsOf(*window).stayOnTopAction->text(), QStringLiteral("On &Top"));
    QVERIFY(ControlsOf(*window).onTopTimer->isActive());
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(sample->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(RowTexts(*window), rows);
    QCOMPARE(Code(*window), before);
  }

  void timerPausesWhileTheAboutBoxOrPaletteIsOpen_data() {
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<int>("key");
    QTest::newRow("About, on top") << true << int(Qt::Key_F1);
    QTest::newRow("palette, on top") << true << int(Qt::Key_W);
    QTest::newRow("About, normal") << false << int(Qt::Key_F1);
    QTest::newRow("palette, normal") << false << int(Qt::Key_W);
  }

  void timerPausesWhileTheAboutBoxOrPaletteIsOpen() {
    QFETCH(bool, onTop);
    QFETCH(int, key);
    if (!onTop)
      Press(Qt::Key_T, Qt::ControlModifier);
    bool activeWhileOpen = true;
    WhenModal(window.get(), [&activeWhileOpen, this](QWidget *modal) {
      activeWhileOpen = ControlsOf(*window).onTopTimer->isActive();
      if (auto *box = qobject_cast<QMessageBox *>(modal))
        box->button(QMessageBox::Ok)->click();
      else
        static_cast<PaletteWindow *>(modal)->closeWithoutChoosing();
    });
    Press(key, key == Qt::Key_W ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(!activeWhileOpen);
    QCOMPARE(ControlsOf(*window).onTopTimer->isActive(), onTop);
  }

  // An access key presses "&W3C" a moment later; when Ctrl+T comes within that moment, the
  // palette opens while stay-on-top is being turned off, and closing it must not leave the
  // timer running.
  void paletteOpenedWhileStayOnTopTurnsOff_data() {
    QTest::addColumn<int>("mods");
    QTest::newRow("Alt+W") << int(Qt::AltModifier);
    QTest::newRow("W on a button") << int(Qt::NoModifier);
  }

  void paletteOpenedWhileStayOnTopTurnsOff() {
    QFETCH(int, mods);
    ControlsOf(*window).copyButton->setFocus(Qt::TabFocusReason);
    bool opened = false;
    WhenModal(window.get(), [&opened](QWidget *modal) {
      auto *palette = qobject_cast<PaletteWindow *>(modal);
      opened = palette != nullptr;
      if (palette)
        palette->closeWithoutChoosing();
    });
    Press(Qt::Key_W, Qt::KeyboardModifiers(mods));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the click falls due
    // Straight to the focused control: the window's key path would let the click land first.
    QTest::keyClick(Focused(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(opened); // inside the command, not after it
    QVERIFY(!window->onTop());
    QVERIFY(!ControlsOf(*window).onTopTimer->isActive());
  }

  // "&W3C" pressed with its access key is clicked a moment later; when the palette is
  // already open by then, a second one opens over it. The timer stays off until the first
  // one closes too.
  void timerStaysOffUntilTheLastPaletteCloses() {
    ControlsOf(*window).copyButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_W, Qt::AltModifier);
    int palettes = 0;
    bool activeBetween = true;
    WhenModal(window.get(), [&](QWidget *first) {
      ++palettes;
      auto *second = new QTimer(first);
      second->setInterval(5);
      connect(second, &QTimer::timeout, second, [&palettes, first, second] {
        auto *palette = qobject_cast<PaletteWindow *>(QApplication::activeModalWidget());
        if (!palette || palette == first)
          return;
        ++palettes;
        second->stop();
        palette->closeWithoutChoosing();
      });
      second->start();
      QTest::qWait(300); // the click lands, and its palette is closed again
      activeBetween = ControlsOf(*window).onTopTimer->isActive();
      static_cast<PaletteWindow *>(first)->closeWithoutChoosing();
    });
    QTest::keyClick(Focused(), Qt::Key_W, Qt::ShiftModifier); // before the click lands
    QCOMPARE(palettes, 2);
    QVERIFY(!activeBetween);
    QVERIFY(ControlsOf(*window).onTopTimer->isActive());
  }

  void aboutBoxShowsFiveLines() {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal(window.get(), [&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      text = box->text();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
    Press(Qt::Key_F1);
    const QStringList lines = text.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Pigmora."));
    QCOMPARE(lines[1], QStringLiteral("  version 0.67"));
    QCOMPARE(icon, QMessageBox::Information);
  }

  void bareAccessKeysPressButtonsOnlyOutsideFields() {
    ControlsOf(*window).copyButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_G, Qt::NoModifier); // no button has G
    Press(Qt::Key_R);                 // &Rnd.
    QTRY_VERIFY(Code(*window) != QStringLiteral("#000000"));
    const QString random = Code(*window);
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[0], "1"));
    Press(Qt::Key_R); // types into the field instead
    QCOMPARE(ControlsOf(*window).rowFields[0]->text(), QStringLiteral("1r"));
    Press(Qt::Key_R, Qt::AltModifier); // Alt presses it from anywhere
    QTRY_VERIFY(Code(*window) != random);
  }

  // Alt with a key is an access-key chord, Super with a key the desktop's: one that names no
  // button types nothing into the field and leaves the colour as it was.
  void chordsThatNameNoAccessKeyTypeNothing_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("field"); // 0..2 a row, 3 the gamma field
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text");       // what the key event carries, as X11 sends it
    QTest::addColumn<QString>("typedFirst"); // typed over the field before; empty: as shown
    const int alt = Qt::AltModifier;
    QTest::newRow("HSV H, Alt+5")
        << kHsv << 0 << int(Qt::Key_5) << alt << QString("5") << QString();
    QTest::newRow("YCC Y, Alt+G")
        << kYcc << 0 << int(Qt::Key_G) << alt << QString("g") << QString();
    QTest::newRow("HSL H, Alt+Shift+1")
        << kHsl << 0 << int(Qt::Key_Exclam) << int(alt | Qt::ShiftModifier) << QString("!")
        << QString();
    QTest::newRow("gamma 2, Alt+1")
        << kHsv << 3 << int(Qt::Key_1) << alt << QString("1") << QString("2");
    const int super = Qt::MetaModifier;
    QTest::newRow("HSV H, Super+R")
        << kHsv << 0 << int(Qt::Key_R) << super << QString("r") << QString();
    QTest::newRow("RGB G, Super+7")
        << kRgb << 1 << int(Qt::Key_7) << super << QString("7") << QString();
  }

  void chordsThatNameNoAccessKeyTypeNothing() {
    QFETCH(int, tab);
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(QString, typedFirst);

    window->setColour(255, 0, 0);
    if (tab != kHsv)
      QVERIFY(SelectTab(*window, tab));
    QLineEdit *edit =
        field < 3 ? ControlsOf(*window).rowFields[field] : ControlsOf(*window).gammaField;
    if (!typedFirst.isEmpty())
      QVERIFY(TypeInto(edit, typedFirst));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    edit->end(false);
    const QString before = edit->text();
    const int gamma = window->gamma();
    QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(mods));
    QCOMPARE(edit->text(), before);
    QCOMPARE(Code(*window), QStringLiteral("#FF0000"));
    QCOMPARE(window->gamma(), gamma);
  }

  // A held key acts once, in the window where it went down. The palette chooses on the
  // release of a press, never on a repeat; End held in the palette or the sample window
  // closes only that window, and none of its repeats acts in the main window, where a fresh
  // End still ends the program. Keys go to the native window, as the window system sends
  // them, repeats marked as the toolkit marks them.
  void heldKeysActOnceInTheirWindow_data() {
    QTest::addColumn<QString>("keyWindow");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chosen"); // the code afterwards
    QTest::newRow("palette, 5 held: teal, once") << "palette" << int(Qt::Key_5) << "#008080";
    QTest::newRow("palette, End held: closes alone")
        << "palette" << int(Qt::Key_End) << "#010203";
    QTest::newRow("sample, End held: closes alone")
        << "sample" << int(Qt::Key_End) << "#010203";
  }

  void heldKeysActOnceInTheirWindow() {
    QFETCH(QString, keyWindow);
    QFETCH(int, key);
    QFETCH(QString, chosen);

    const QString text = key == Qt::Key_5 ? QStringLiteral("5") : QString();
    const auto hold = [&](QWindow *in, int repeats) {
      QTest::simulateEvent(in, true, key, Qt::NoModifier, text, false);
      for (int i = 0; i < repeats && in->isVisible(); ++i) {
        QTest::simulateEvent(in, false, key, Qt::NoModifier, text, true);
        QTest::simulateEvent(in, true, key, Qt::NoModifier, text, true);
      }
    };
    // The repeats that would follow a window that has closed, then the release.
    const auto repeatInMainWindow = [&] {
      for (int i = 0; i < 3; ++i) {
        QTest::simulateEvent(window->windowHandle(), false, key, Qt::NoModifier, text, true);
        QTest::simulateEvent(window->windowHandle(), true, key, Qt::NoModifier, text, true);
      }
      QTest::simulateEvent(window->windowHandle(), false, key, Qt::NoModifier, text, false);
    };

    QVERIFY(SelectTab(*window, kRgb));
    window->setColour(1, 2, 3);
    Press(Qt::Key_C, Qt::ControlModifier); // the keyboard goes to the R field
    if (keyWindow == "palette") {
      bool openAfterRepeats = false;
      WhenModal(window.get(), [&](QWidget *modal) {
        auto *palette = qobject_cast<PaletteWindow *>(modal);
        if (!Activate(palette)) { // its keys act only once the program has it active
          palette->closeWithoutChoosing();
          QFAIL("the palette would not become active");
        }
        QWindow *handle = palette->windowHandle();
        hold(handle, 3);
        openAfterRepeats = palette->isVisible();
        if (openAfterRepeats) // the release chooses
          QTest::simulateEvent(handle, false, key, Qt::NoModifier, text, false);
      });
      Press(Qt::Key_W, Qt::ShiftModifier);
      QCOMPARE(openAfterRepeats, key != Qt::Key_End);
    } else {
      Press(Qt::Key_S, Qt::ShiftModifier);
      QVERIFY(Activate(sample.get()));
      hold(sample->windowHandle(), 3);
      QVERIFY(!sample->isVisible());
    }
    QVERIFY(Activate(window.get()));
    repeatInMainWindow();
    QCOMPARE(Code(*window), chosen);
    QCOMPARE(ControlsOf(*window).rowFields[0]->text(),
             chosen == "#008080" ? QString("0") : QString("1"));
    QCOMPARE(terminated, 0);
    QTest::simulateEvent(window->windowHandle(), true, key, Qt::NoModifier, text, false);
    QCOMPARE(terminated, key == Qt::Key_End ? 1 : 0); // a fresh press acts as always
  }

  // Shift+F10 opens the window's menu as the Menu key does, and the focus stays where it
  // was; where a window has no menu it does nothing.
  void shiftF10OpensTheMenu_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("in a field") << "field";
    QTest::newRow("on a button") << "button";
    QTest::newRow("on the tabs") << "tabs";
  }

  void shiftF10OpensTheMenu() {
    QFETCH(QString, focus);
    QVERIFY(focusOn(focus));
    QWidget *before = Focused();
    QWidget *opened = nullptr;
    WhenModal(window.get(), [&opened](QWidget *popup) {
      opened = popup;
      popup->close();
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(opened != nullptr);
    QCOMPARE(opened, ControlsOf(*window).commandMenu);
    // The window's own focus widget: the application's follows only once the platform has
    // given the window back its activation, which may come late.
    QCOMPARE(window->focusWidget(), before);
    QTest::keyClick(window->windowHandle(), Qt::Key_F10); // F10 alone opens nothing
    QTest::qWait(50);
    QVERIFY(!QApplication::activePopupWidget());
  }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
