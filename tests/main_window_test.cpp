// The main window as a user drives it: keys go to the focused widget, clicks to the
// controls, and what is checked is what the window shows.
#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/hue_strip.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>

using pigmora::ColourModel;

using testing_support::ControlsOf;

namespace {

// Each number is a position on the tab bar and is also cast to ColourModel to pick a triple, so
// the tab order, that enum and these constants have to agree.
constexpr int kHsv = 0, kRgb = 1, kHsl = 2, kCmy = 3, kYcc = 4;

using testing_support::Activate;
using testing_support::Arrow;
using testing_support::CloseNextErrorBox;
using testing_support::Code;
using testing_support::ErrorBox;
using testing_support::Focused;
using testing_support::RowTexts;
using testing_support::SelectTab;
using testing_support::TypeInto;

} // namespace

// Qt Test calls each private slot as a test, and a slot whose name ends in _data fills the table
// for the test it is named after. A test builds its window with start(), drives it through
// synthetic input and reads results from the controls or from colourState(). Keys go to whatever
// holds the focus, so a test puts the focus in place before it sends one. QVERIFY and QCOMPARE
// return from the enclosing function on failure, so later steps can rely on the earlier checks.
class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> window;

  // A fresh main window, active; false, with what was seen logged, when it would not become
  // active.
  [[nodiscard]] bool
  start(MainWindow::StartGamma startGamma = MainWindow::StartGamma::OnePointEight) {
    // Assigning here destroys any window still held. Activation matters because keys are sent to
    // the focused widget, and callers wrap this in QVERIFY so that they stop if there is none.
    window = std::make_unique<MainWindow>(startGamma);
    return Activate(window.get());
  }

  // Tab goes to the focused widget, so the field to be left must already hold the focus. TypeInto
  // leaves it there, which is why tests call the two in that order.
  void leaveWithTab() { QTest::keyClick(Focused(), Qt::Key_Tab); }

  // grab() renders the panel into a pixmap, so the colour read is what the panel draws and not
  // what the screen holds. Callers that have just changed the colour poll with QTRY_COMPARE, which
  // keeps running the event loop until the panel has caught up.
  QColor paintedPreview() {
    return ControlsOf(*window).preview->grab().toImage().pixelColor(1,
                                                                    1); // outside the six cells
  }

private slots:
  // Runs after each test and after each row of a data table, also when a check has failed, so no
  // text, tab or colour carries over to the next start().
  void cleanup() { window.reset(); }

  // The opening colour is HSV (0, 255, 0): V at 0 makes it black whatever the saturation, so the S
  // row sits at its maximum while the code reads #000000.
  void startsWithBlackOnTheHsvTab() {
    QVERIFY(start());
    QCOMPARE(window->windowTitle(), QStringLiteral("Pigmora."));
    QCOMPARE(window->size(), QSize(348, 232));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(ControlsOf(*window).modelTabs->currentIndex(), kHsv);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    QCOMPARE(RowTexts(*window), (QStringList{"0", "255", "0"}));
    QCOMPARE(ControlsOf(*window).rowSliders[1]->value(), 255);
    QCOMPARE(ControlsOf(*window).rowArrows[1]->value(), 255);
    QCOMPARE(Code(*window), QStringLiteral("#000000"));
    QCOMPARE(ControlsOf(*window).gammaField->text(), QStringLiteral("18"));
    QCOMPARE(ControlsOf(*window).gammaSlider->value(), 18);
    QVERIFY(ControlsOf(*window).hueStrip->isVisible());
    QCOMPARE(paintedPreview(), QColor(Qt::black));
    QVERIFY(ControlsOf(*window).onTopTimer->isActive());
    QCOMPARE(ControlsOf(*window).onTopTimer->interval(), 2500);
    QCOMPARE(Focused(), ControlsOf(*window).modelTabs->tabBar());
  }

  // The window is built with its own font standing in as the application's; menus, hints
  // and boxes keep the system font afterwards, and every control draws in the window's.
  void buildingTheWindowLeavesTheApplicationFont() {
    // This copy has to be taken before start(), because constructing the window is the step that
    // could change the application's font.
    const QFont system = QApplication::font();
    QVERIFY(start());
    QCOMPARE(QApplication::font(), system);
    QVERIFY(window->font() != system);
    for (const QWidget *control : window->findChildren<QWidget *>())
      if (!control->isWindow()) // the menu is a window of its own, in the system font
        QCOMPARE(control->font(), window->font());
  }

  void anyArgumentStartsAtGammaTwoPointTwo() {
    QVERIFY(start(MainWindow::StartGamma::TwoPointTwo));
    QCOMPARE(ControlsOf(*window).gammaField->text(), QStringLiteral("22"));
    QCOMPARE(ControlsOf(*window).gammaArrows->value(), 22);
    // At gamma 22 the preview shows the colour unchanged, so the same three numbers are expected
    // in the code and in the painted pixel: 12, 34 and 200 are 0C, 22 and C8.
    window->setColour(12, 34, 200);
    QCOMPARE(Code(*window), QStringLiteral("#0C22C8"));
    QTRY_COMPARE(paintedPreview(), QColor(12, 34, 200));
  }

  void previewPaintsTheGammaAdjustedColour() {
    QVERIFY(start());
    window->setColour(64, 128, 192);
    // The expected numbers fit 255 * (c / 255) ^ (18 / 22): 64 gives 82.3, 128 gives 145.1 and 192
    // gives 202.2, each cut to a whole number. At 22 the exponent is 1, which is why the next
    // check expects the colour itself.
    QTRY_COMPARE(paintedPreview(), QColor(82, 145, 202)); // gamma 1.8
    QVERIFY(TypeInto(ControlsOf(*window).gammaField, "22"));
    QCOMPARE(ControlsOf(*window).gammaSlider->value(), 22);
    QTRY_COMPARE(paintedPreview(), QColor(64, 128, 192));
    QCOMPARE(Code(*window), QStringLiteral("#4080C0")); // the code never carries the gamma
  }

  // Rows must supply their values in the order the columns are added and with the same types. For
  // the gamma rows, component is the gamma slider's value.
  void leavingAFieldLimitsOrRejectsItsText_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row"); // 0..2, or 3 for the gamma field
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("component"); // the row's value afterwards
    QTest::addColumn<bool>("rejected");

    QTest::newRow("HSV H 999 -> 359") << kHsv << 0 << "999"
                                      << "359" << 359 << false;
    QTest::newRow("HSV S -5 -> 0") << kHsv << 1 << "-5"
                                   << "0" << 0 << false;
    QTest::newRow("HSV S 300 -> 255") << kHsv << 1 << "300"
                                      << "255" << 255 << false;
    QTest::newRow("RGB R 300 -> 255") << kRgb << 0 << "300"
                                      << "255" << 255 << false;
    // Hue runs to 359, so 300 is left alone here, while the same text in S or in an RGB row is cut
    // to 255.
    QTest::newRow("HSV H 300 stays") << kHsv << 0 << "300"
                                     << "300" << 300 << false;
    QTest::newRow("HSV S $FF -> 255") << kHsv << 1 << "$FF"
                                      << "255" << 255 << false;
    QTest::newRow("HSV S x1f -> 31") << kHsv << 1 << "x1f"
                                     << "31" << 31 << false;
    // The field takes three characters, so the final f never gets in and the remaining 0x1 is a
    // complete hexadecimal number, 1.
    QTest::newRow("HSV S 0x1f cut to 0x1 -> 1") << kHsv << 1 << "0x1f"
                                                << "1" << 1 << false;
    QTest::newRow("HSV V 007 -> 7") << kHsv << 2 << "007"
                                    << "7" << 7 << false;
    // Hex letters need a $ or x in front. No prefix of this text is a number, so the row keeps the
    // 255 it had at the start.
    QTest::newRow("HSV S FF rejected") << kHsv << 1 << "FF"
                                       << "FF" << 255 << true;
    QTest::newRow("HSV S empty rejected") << kHsv << 1 << ""
                                          << "" << 255 << true;
    // The 5 is applied as it is typed. The blank then spoils the text, so leaving the field is
    // refused while the row's value remains 5. A blank is accepted before a number but not after
    // one.
    QTest::newRow("HSV S trailing blank rejected") << kHsv << 1 << "5 "
                                                   << "5 " << 5 << true;
    QTest::newRow("gamma 25 -> 22") << kHsv << 3 << "25"
                                    << "22" << 22 << false;
    // 5 lies below the lowest gamma, 10, but it is a number: there is no error box, the text is
    // left as typed and the slider keeps the 18 in use. A number above the range is handled
    // differently, as 25 is pulled down to 22.
    QTest::newRow("gamma 5 stays, gamma in use 18") << kHsv << 3 << "5"
                                                    << "5" << 18 << false;
    QTest::newRow("gamma x rejected") << kHsv << 3 << "x"
                                      << "x" << 18 << true;
  }

  void leavingAFieldLimitsOrRejectsItsText() {
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, component);
    QFETCH(bool, rejected);

    QVERIFY(start());
    if (tab != kHsv)
      QVERIFY(SelectTab(*window, tab));
    // The cast gives both arms of the conditional one common type, so the rest of the test treats
    // a row's field and the gamma field alike.
    QLineEdit *field = row < 3 ? static_cast<QLineEdit *>(ControlsOf(*window).rowFields[row])
                               : ControlsOf(*window).gammaField;
    QVERIFY(TypeInto(field, typed));
    ErrorBox box;
    // This must be set up before the field is left, since the box may open during the Tab key and
    // then needs something to close it. The details land in box, which therefore has to outlive
    // the wait below.
    CloseNextErrorBox(window.get(), box);
    leaveWithTab();
    if (rejected) {
      QTRY_VERIFY(!box.title.isEmpty());
      QCOMPARE(box.title, QStringLiteral("Pigmora."));
      QCOMPARE(box.text, QStringLiteral("'%1' は整数ではありません.").arg(typed));
      QCOMPARE(box.icon, QMessageBox::Critical);
      QCOMPARE(box.buttons, 1);
    } else {
      // An absence cannot be polled for, so the test gives a late box a fixed 20 ms to show up
      // before it checks that none did.
      QTest::qWait(20);
      QVERIFY2(box.title.isEmpty(), "no error box");
    }
    QCOMPARE(field->text(), shown);
    if (row < 3) {
      // The arrows, the slider and the model's stored triple are compared separately, because a
      // correction that reached the field's text alone would leave them on the old number.
      QCOMPARE(ControlsOf(*window).rowArrows[row]->value(), component);
      QCOMPARE(ControlsOf(*window).rowSliders[row]->value(), component);
      QCOMPARE(window->colourState().TripleOf(static_cast<ColourModel>(tab))[row], component);
    } else {
      QCOMPARE(ControlsOf(*window).gammaSlider->value(), component);
    }
  }

  // What the error box shows is the field's text as typed, even where it looks like markup.
  void errorBoxQuotesTheTextAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("bold tag") << "<b>";
    QTest::newRow("paragraph tag") << "<p>";
    QTest::newRow("italic tag") << "<i>";
  }

  void errorBoxQuotesTheTextAsTyped() {
    QFETCH(QString, typed);
    QVERIFY(start());
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], typed));
    QString shown;
    // The timer keeps firing while the modal box runs its own event loop, which is how the test
    // reaches into a box that is blocking the window. Ticks that find no message box return and
    // try again 5 ms later.
    auto *poll = new QTimer(window.get());
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, poll, [poll, &shown] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box)
        return;
      // Qt gives the label that holds a message box's main text this object name.
      auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
      QTextDocument page;
      // This repeats the choice QLabel makes for itself: rich text if told so, or if the format is
      // automatic and the text looks like markup.
      const bool rich =
          label->textFormat() == Qt::RichText ||
          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
      if (rich)
        page.setHtml(label->text());
      else
        page.setPlainText(label->text());
      // Taking the plain text of the rendered page gives what a reader sees. If "<b>" were treated
      // as a tag it would vanish and leave just the two quotes; if it were escaped as entities it
      // would come back as typed.
      shown = page.toPlainText();
      // deleteLater() puts off the deletion until this handler has returned, as the timer is still
      // emitting the signal being handled. The click comes last because it ends the box whose
      // label was being read.
      poll->deleteLater();
      box->button(QMessageBox::Ok)->click();
    });
    poll->start();
    leaveWithTab();
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, QStringLiteral("'%1' は整数ではありません.").arg(typed));
  }

  // Typing 999 over the hue: each digit applies as it arrives until the text leaves the
  // range, and leaving the field settles it at the maximum.
  void typingFollowsEachDigit() {
    // The hue goes 9, 99, and then stays at 99 while the field reads 999, because an out-of-range
    // text is shown but not applied. Leaving the field turns it into 359. The code's blue of 05
    // fits 255 - 250, where 250 is 255 * 59 / 60 cut down.
    QVERIFY(start());
    window->setColour(255, 0, 0); // HSV (0, 255, 255)
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[0], "9"));
    QCOMPARE(window->colourState().Hsv[0], 9);
    QTest::keyClick(Focused(), Qt::Key_9);
    QCOMPARE(window->colourState().Hsv[0], 99);
    QCOMPARE(ControlsOf(*window).rowSliders[0]->value(), 99);
    QTest::keyClick(Focused(), Qt::Key_9);
    QCOMPARE(ControlsOf(*window).rowFields[0]->text(), QStringLiteral("999"));
    QCOMPARE(window->colourState().Hsv[0], 99);
    leaveWithTab();
    QCOMPARE(ControlsOf(*window).rowFields[0]->text(), QStringLiteral("359"));
    QCOMPARE(window->colourState().Hsv[0], 359);
    QCOMPARE(Code(*window), QStringLiteral("#FF0005"));
  }

  void leavingByDeactivationChecksNothing() {
    QVERIFY(start());
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], "FF"));
    ErrorBox box;
    CloseNextErrorBox(window.get(), box);
    // Without a parent this is a window of its own, so activating it takes the focus away without
    // any key or click in the main window. The text FF, which Tab would have refused, must then
    // stay as it is with no box.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::qWait(20);
    QVERIFY2(box.title.isEmpty(), "no error box on deactivation");
    QCOMPARE(ControlsOf(*window).rowFields[1]->text(), QStringLiteral("FF"));
  }

  void arrowsWrapAroundTheRange_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("HSV S up at 255") << kHsv << 1 << true << "255"
                                     << "0";
    QTest::newRow("HSV H down at 0") << kHsv << 0 << false << "0"
                                     << "359";
    QTest::newRow("HSV H up at 359") << kHsv << 0 << true << "359"
                                     << "0";
    QTest::newRow("RGB R down at 0") << kRgb << 0 << false << "0"
                                     << "255";
  }

  // Each row starts at one end of its range, so a single step has to come out at the other end.
  void arrowsWrapAroundTheRange() {
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QVERIFY(start());
    if (tab != kHsv)
      QVERIFY(SelectTab(*window, tab));
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[row], before));
    QToolButton *button = Arrow(ControlsOf(*window).rowArrows[row], up);
    // Watching starts after the typing, which applies the rows too, so what is recorded comes from
    // the click.
    const auto applied = MainWindowTestAccess::watchRowsApplied(window.get());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(ControlsOf(*window).rowFields[row]->text(), after);
    QCOMPARE(ControlsOf(*window).rowSliders[row]->value(), after.toInt());
    QCOMPARE(window->colourState().TripleOf(static_cast<ColourModel>(tab))[row], after.toInt());
    QVERIFY(!applied->isEmpty());

    // The Up and Down keys in the field step the same way, and back.
    QCOMPARE(Focused(), ControlsOf(*window).rowFields[row]);
    // The opposite key undoes the step across the same wrap: S goes from 255 up to 0 by the
    // button, then Key_Down brings it back to 255.
    QTest::keyClick(Focused(), up ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(ControlsOf(*window).rowFields[row]->text(), before);
  }

  // V starts at 0, so the number reached is the number of steps taken. The wait allows for about
  // five repeats, but three are enough to pass because timers can run late on a busy machine.
  void heldArrowRepeatsOneStepAtATime() {
    QVERIFY(start());
    QToolButton *button = Arrow(ControlsOf(*window).rowArrows[2], true);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(button->autoRepeatDelay() + 5 * button->autoRepeatInterval());
    QTest::mouseRelease(button, Qt::LeftButton);
    const int reached = ControlsOf(*window).rowArrows[2]->value();
    QVERIFY2(reached >= 3, qPrintable(QString::number(reached)));
    QCOMPARE(ControlsOf(*window).rowFields[2]->text(), QString::number(reached));
    QCOMPARE(window->colourState().Hsv[2], reached);
  }

  // Gamma is held in tenths, from 10 to 22. One step up from 22 gives 10, and one step down from
  // there gives 22 again.
  void gammaArrowsWrapBetweenTenAndTwentyTwo() {
    QVERIFY(start());
    QVERIFY(TypeInto(ControlsOf(*window).gammaField, "22"));
    QTest::keyClick(Focused(), Qt::Key_Up);
    QCOMPARE(ControlsOf(*window).gammaField->text(), QStringLiteral("10"));
    QCOMPARE(ControlsOf(*window).gammaSlider->value(), 10);
    QTest::keyClick(Focused(), Qt::Key_Down);
    QCOMPARE(ControlsOf(*window).gammaSlider->value(), 22);
  }

  // Models whose first row is a hue have a first maximum of 359 and show the hue strip; the others
  // stop at 255 and hide it.
  void tabsShowTheirModelsRows_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("hints");
    QTest::addColumn<int>("firstMaximum");
    QTest::addColumn<bool>("hueStrip");

    QTest::newRow("HSV") << kHsv << QStringList{"H", "S", "V"}
                         << QStringList{"色相", "彩度", "明度"} << 359 << true;
    QTest::newRow("RGB") << kRgb << QStringList{"R", "G", "B"} << QStringList{"赤", "緑", "青"}
                         << 255 << false;
    QTest::newRow("HSL") << kHsl << QStringList{"H", "S", "L"}
                         << QStringList{"色相", "彩度", "輝度"} << 359 << true;
    QTest::newRow("CMY") << kCmy << QStringList{"C", "M", "Y"}
                         << QStringList{"シアン", "マゼンタ", "黄色"} << 255 << false;
    QTest::newRow("YCC") << kYcc << QStringList{"Y", "Cr", "Cb"}
                         << QStringList{"明度", "赤色差", "青色差"} << 255 << false;
  }

  void tabsShowTheirModelsRows() {
    QFETCH(int, tab);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, hints);
    QFETCH(int, firstMaximum);
    QFETCH(bool, hueStrip);

    QVERIFY(start());
    // The window opens on HSV, so choosing HSV straight away would switch nothing and would test
    // the initial set-up instead. The detour makes the rows be filled by a real switch, and RGB is
    // reached from HSV for the same reason.
    QVERIFY(SelectTab(*window, tab == kRgb ? kHsv : kRgb)); // arrive from another tab
    QVERIFY(SelectTab(*window, tab));
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(ControlsOf(*window).rowCaptions[k]->text(), captions[k]);
      // The casts give the list a single element type, which the loop needs because the four
      // controls are of different classes.
      for (QWidget *w : {static_cast<QWidget *>(ControlsOf(*window).rowCaptions[k]),
                         static_cast<QWidget *>(ControlsOf(*window).rowSliders[k]),
                         static_cast<QWidget *>(ControlsOf(*window).rowFields[k]),
                         static_cast<QWidget *>(ControlsOf(*window).rowArrows[k])})
        QCOMPARE(w->toolTip(), hints[k]);
    }
    QCOMPARE(ControlsOf(*window).rowSliders[0]->maximum(), firstMaximum);
    QCOMPARE(ControlsOf(*window).rowArrows[0]->maximum(), firstMaximum);
    QCOMPARE(ControlsOf(*window).rowSliders[1]->maximum(), 255);
    QCOMPARE(ControlsOf(*window).hueStrip->isVisible(), hueStrip);
  }

  // The typed triple is HSV, the rows are its conversion for the tab visited, and the code must be
  // the same throughout.
  void switchingTabsKeepsTheColour_data() {
    QTest::addColumn<QList<int>>("hsvIn"); // typed on the HSV tab
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("code");

    QTest::newRow("magenta to RGB")
        << QList<int>{300, 255, 255} << kRgb << QStringList{"255", "0", "255"} << "#FF00FF";
    // Lightness is the mean of the largest and smallest component: (255 + 0) / 2 is 127.5, cut to
    // 127.
    QTest::newRow("magenta to HSL")
        << QList<int>{300, 255, 255} << kHsl << QStringList{"300", "255", "127"} << "#FF00FF";
    QTest::newRow("black to HSL")
        << QList<int>{0, 255, 0} << kHsl << QStringList{"0", "0", "0"} << "#000000";
    // The numbers fit the usual luma weights: 0.299 * 255 is about 76, Cr runs into its ceiling of
    // 255, and Cb is 128 - 0.1687 * 255, about 85.
    QTest::newRow("red to YCC") << QList<int>{0, 255, 255} << kYcc
                                << QStringList{"76", "255", "85"} << "#FF0000";
    QTest::newRow("red to CMY") << QList<int>{0, 255, 255} << kCmy
                                << QStringList{"0", "255", "255"} << "#FF0000";
  }

  void switchingTabsKeepsTheColour() {
    QFETCH(QList<int>, hsvIn);
    QFETCH(int, tab);
    QFETCH(QStringList, rows);
    QFETCH(QString, code);

    QVERIFY(start());
    for (int k = 0; k < 3; ++k)
      QVERIFY(TypeInto(ControlsOf(*window).rowFields[k], QString::number(hsvIn[k])));
    QCOMPARE(Code(*window), code);
    // Typing the three numbers applied the rows, so watching must begin here for the list to be
    // empty after the switch.
    const auto applied = MainWindowTestAccess::watchRowsApplied(window.get());
    QVERIFY(SelectTab(*window, tab));
    QCOMPARE(RowTexts(*window), rows);
    QCOMPARE(Code(*window), code);
    // This is what keeps the colour exact. The rows of a tab are rounded, so computing the colour
    // from them again could shift it: for pure red, applying HSL (0, 255, 127) gives #FD0000.
    QVERIFY2(applied->isEmpty(), "a tab switch never applies the rows");
    QVERIFY(SelectTab(*window, kHsv));
    QCOMPARE(Code(*window), code);
  }

  // Saturation makes no difference to black, so the code could not show a loss here; the rows are
  // compared instead. HSL shows S as 0, yet HSV must come back with 255.
  void blackReadsBackTheSameAfterVisitingHsl() {
    QVERIFY(start());
    QVERIFY(SelectTab(*window, kHsl));
    QCOMPARE(RowTexts(*window), (QStringList{"0", "0", "0"}));
    QVERIFY(SelectTab(*window, kHsv));
    QCOMPARE(RowTexts(*window), (QStringList{"0", "255", "0"}));
  }

  // The HSL rows produce their own model's colour: L 128 is pure red, 127 is (253, 0, 0).
  void hslRowsProduceTheirOwnColour() {
    QVERIFY(start());
    window->setColour(255, 0, 0);
    QVERIFY(SelectTab(*window, kHsl));
    // The same rows, (0, 255, 127), appear twice in this test with different codes. Here they are
    // a display of #FF0000 and were not applied; after the Down key they have been applied and
    // give #FD0000.
    QCOMPARE(RowTexts(*window), (QStringList{"0", "255", "127"}));
    QCOMPARE(Code(*window), QStringLiteral("#FF0000"));
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[2], "128"));
    QCOMPARE(Code(*window), QStringLiteral("#FF0000"));
    QTest::keyClick(Focused(), Qt::Key_Down);
    QCOMPARE(ControlsOf(*window).rowFields[2]->text(), QStringLiteral("127"));
    QCOMPARE(Code(*window), QStringLiteral("#FD0000"));
  }

  // Bad text leaves the spins as they were, and re-applying them gives the model's own
  // conversion of the shown values.
  void badTextReappliesTheShownValues_data() {
    // The change in the code depends on how much rounding the rows of pure red carry. HSL shows
    // 127 for 127.5 and gives FD. YCC shows (76, 255, 85), and 76 + 1.402 * (255 - 128) is about
    // 254, or FE. RGB rows are exact, so nothing moves.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("code");
    QTest::newRow("HSL") << kHsl << "#FD0000";
    QTest::newRow("YCC") << kYcc << "#FE0000";
    QTest::newRow("RGB") << kRgb << "#FF0000";
  }

  void badTextReappliesTheShownValues() {
    QFETCH(int, tab);
    QFETCH(QString, code);
    QVERIFY(start());
    window->setColour(255, 0, 0);
    QVERIFY(SelectTab(*window, tab));
    QCOMPARE(Code(*window), QStringLiteral("#FF0000"));
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], "q"));
    QCOMPARE(Code(*window), code);
  }

  void sliderStepAppliesTwiceAndPaintsOnce() {
    QVERIFY(start());
    QSlider *slider = ControlsOf(*window).rowSliders[2];
    // V is 0, so the thumb is at the left end and this press lands on it without moving it. The
    // Right key can then be expected to give exactly 1.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
    slider->setFocus(Qt::MouseFocusReason);
    QTest::qWait(50); // let the first paints settle
    const auto applied = MainWindowTestAccess::watchRowsApplied(window.get());
    QSignalSpy painted(ControlsOf(*window).preview, &PreviewPanel::painted);
    QTest::keyClick(Focused(), Qt::Key_Right);
    QCOMPARE(slider->value(), 1);
    // One key press applies the rows twice, but both repaint requests must merge into a single
    // paint. The second wait below is there to catch an extra paint that arrives late.
    QCOMPARE(applied->count(), 2);
    QCOMPARE(ControlsOf(*window).rowFields[2]->text(), QStringLiteral("1"));
    QTRY_COMPARE(painted.count(), 1);
    QTest::qWait(50);
    QCOMPARE(painted.count(), 1);
  }

  void programWritesNeverApplyTheRows() {
    QVERIFY(start());
    const auto applied = MainWindowTestAccess::watchRowsApplied(window.get());
    window->setColour(200, 100, 50);
    // For (200, 100, 50) the hue is 60 * (100 - 50) / 150 = 20, the saturation is 255 * 150 / 200
    // = 191.25, cut to 191, and V is the largest component, 200.
    QCOMPARE(RowTexts(*window), (QStringList{"20", "191", "200"}));
    QCOMPARE(Code(*window), QStringLiteral("#C86432"));
    QCOMPARE(applied->count(), 0);
    // The flag must be down again after setColour() has returned and not just while no rows were
    // applied.
    QVERIFY(!MainWindowTestAccess::isUpdating(*window));
  }

  void tabKeyVisitsTheControlsInOrder() {
    QVERIFY(start());
    ControlsOf(*window).modelTabs->tabBar()->setFocus(Qt::TabFocusReason);
    // The list starts with the control after the tab bar and ends on the bar itself, so passing it
    // proves a full cycle. Sliders, arrows and the code field are absent because Tab must pass
    // them by.
    const QList<QWidget *> order{
        ControlsOf(*window).rowFields[0],       ControlsOf(*window).rowFields[1],
        ControlsOf(*window).rowFields[2],       ControlsOf(*window).gammaField,
        ControlsOf(*window).sampleButton,       ControlsOf(*window).basicColoursButton,
        ControlsOf(*window).randomButton,       ControlsOf(*window).copyButton,
        ControlsOf(*window).modelTabs->tabBar()};
    for (QWidget *expected : order) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused(), expected);
    }
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), ControlsOf(*window).copyButton);
  }

  // Another program's window is checked on a real X server; here the other window is one
  // of our own, and the keyboard comes back to the main window.
  void timerTakesTheKeyboardBackFromOurOwnWindows() {
    QVERIFY(start());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    // Called directly so the test need not wait out the 2500 ms timer. The other window must
    // really be active first, or the check that follows would pass without anything having been
    // taken back.
    window->keepOnTop();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
  }

  // A click on a tab or on a spin arrow takes the keyboard focus, so the field being edited
  // is left first (corrected, or rejected with the error box) and the click acts after.
  void clickingATabOrAnArrowLeavesTheFieldFirst_data() {
    // An empty error column means that no box may appear. With S and V at 255, typing 999 leaves
    // the hue at 359, which is (255, 0, 5) in RGB, while x leaves it at 0, plain red. V's arrow
    // then takes 255 to 254, FE in the code.
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");

    QTest::newRow("999 in H, then the RGB tab")
        << "RGB tab"
        << "999" << QStringList{"255", "0", "5"} << "#FF0005"
        << "";
    QTest::newRow("999 in H, then V's down arrow")
        << "V down"
        << "999" << QStringList{"359", "255", "254"} << "#FE0005"
        << "";
    QTest::newRow("x in H, then the RGB tab")
        << "RGB tab"
        << "x" << QStringList{"255", "0", "0"} << "#FF0000"
        << "'x' は整数ではありません.";
    QTest::newRow("x in H, then V's down arrow")
        << "V down"
        << "x" << QStringList{"x", "255", "254"} << "#FE0000"
        << "'x' は整数ではありません.";
  }

  void clickingATabOrAnArrowLeavesTheFieldFirst() {
    QFETCH(QString, click);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(QString, code);
    QFETCH(QString, error);

    QVERIFY(start());
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[1], "255"));
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[2], "255"));
    // The hue is typed last so that its field holds the focus when the click comes; it is the
    // field being left.
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[0], typed));
    ErrorBox box;
    CloseNextErrorBox(window.get(), box);
    if (click == "RGB tab") {
      QTabBar *bar = ControlsOf(*window).modelTabs->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kRgb).center());
      QCOMPARE(bar->currentIndex(), kRgb);
      QCOMPARE(Focused(), bar);
    } else {
      QTest::mouseClick(Arrow(ControlsOf(*window).rowArrows[2], false), Qt::LeftButton);
      // The focus goes to the field that belongs to the arrow, not to the arrow button, so the
      // keys that follow step V.
      QCOMPARE(Focused(), ControlsOf(*window).rowFields[2]);
    }
    if (error.isEmpty()) {
      QTest::qWait(20);
      QVERIFY2(box.text.isEmpty(), "no error box");
    } else {
      QTRY_COMPARE(box.text, error);
    }
    QCOMPARE(RowTexts(*window), rows);
    QCOMPARE(ControlsOf(*window).codeField->text(), code);

    if (click == "V down") { // the keyboard now steps V, not the hue
      // The error box may have taken the activation with it, and keys need an active window with a
      // focused widget.
      QVERIFY(Activate(window.get()));
      QTest::keyClick(Focused(), Qt::Key_Up);
      QCOMPARE(ControlsOf(*window).rowFields[2]->text(), QStringLiteral("255"));
      QCOMPARE(ControlsOf(*window).rowFields[0]->text(), rows[0]);
    }
  }

  // Two-letter row captions are drawn over the sliders' left ends, but a press there lands
  // on the slider's thumb beneath.
  void rowCaptionsLetPressesThroughToTheSlider_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::newRow("YCC Cr") << kYcc << 1;
    QTest::newRow("YCC Cb") << kYcc << 2;
  }

  void rowCaptionsLetPressesThroughToTheSlider() {
    QFETCH(int, tab);
    QFETCH(int, row);

    QVERIFY(start());
    if (tab != kHsv)
      QVERIFY(SelectTab(*window, tab));
    // A value of 0 moves the thumb to the slider's left end, where the caption overlaps it.
    // Elsewhere a press at that point would miss the thumb.
    QVERIFY(TypeInto(ControlsOf(*window).rowFields[row], "0"));
    leaveWithTab();
    QLabel *caption = ControlsOf(*window).rowCaptions[row];
    QSlider *slider = ControlsOf(*window).rowSliders[row];
    QVERIFY(caption->isVisible());
    const QRect overlap = caption->geometry() & slider->geometry();
    QVERIFY2(!overlap.isEmpty(), "the caption lies over the slider's left end");
    // Through the window, as the window system delivers a press.
    const QPoint at = ControlsOf(*window).modelTabs->mapTo(window.get(), overlap.center());
    // Sending the press to the native window lets Qt work out which widget lies under the point.
    // Sent to the slider directly, it would arrive even if the caption were in the way.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(slider->isSliderDown());
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(!slider->isSliderDown());
  }

  // A caption lets presses through to its slider but still shows its own hint: a hover
  // falls on the tab frame beside the slider, or on the slider's end beneath the caption.
  void rowCaptionsShowTheirHintOnHover_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("overTheSlider");
    QTest::addColumn<QString>("hint");
    QTest::newRow("HSV H") << kHsv << 0 << false << QStringLiteral("色相");
    QTest::newRow("HSV S") << kHsv << 1 << false << QStringLiteral("彩度");
    QTest::newRow("HSV V") << kHsv << 2 << false << QStringLiteral("明度");
    QTest::newRow("YCC Y") << kYcc << 0 << false << QStringLiteral("明度");
    QTest::newRow("YCC Cr") << kYcc << 1 << false << QStringLiteral("赤色差");
    QTest::newRow("YCC Cb over the slider") << kYcc << 2 << true << QStringLiteral("青色差");
  }

  void rowCaptionsShowTheirHintOnHover() {
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(bool, overTheSlider);
    QFETCH(QString, hint);

    QVERIFY(start());
    if (tab != kHsv)
      QVERIFY(SelectTab(*window, tab));
    QLabel *caption = ControlsOf(*window).rowCaptions[row];
    const QRect overlap = caption->geometry() & ControlsOf(*window).rowSliders[row]->geometry();
    // The left half of the caption is used because its right part may reach over the slider. The
    // check that follows makes sure the chosen spot really is of the kind the row names, so a
    // change of layout fails there and not in a puzzling hint.
    const QRect beside = caption->geometry().adjusted(0, 0, -caption->width() / 2, 0);
    QVERIFY(overTheSlider
                ? !overlap.isEmpty()
                : !beside.intersects(ControlsOf(*window).rowSliders[row]->geometry()));
    const QPoint at = ControlsOf(*window).modelTabs->mapTo(
        window.get(), (overTheSlider ? overlap : beside).center());
    QTest::mouseMove(window->windowHandle(), at);
    // Qt shows a hint after a short hover delay, so its appearance has to be polled for.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    // A hint left on screen could satisfy the visibility check of the next row at once, with the
    // old text.
    QToolTip::hideText();
  }

  // The wheel over the tab bar neither switches tabs nor touches the colour.
  void wheelOverTheTabsDoesNothing() {
    QVERIFY(start());
    // HSL is the middle tab, so a turn either way has a tab to move to and would be noticed.
    QVERIFY(SelectTab(*window, kHsl));
    const pigmora::Triple before = window->colourState().Rgb;
    QTabBar *bar = ControlsOf(*window).modelTabs->tabBar();
    QSignalSpy switched(bar, &QTabBar::currentChanged);
    // 120 is one notch of a wheel. The turns add up to one notch down, so a switch up and back
    // cannot hide the effect.
    for (int delta : {120, -120, -120}) {
      const QPoint at = bar->tabRect(kHsl).center();
      QWheelEvent wheel(at, bar->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(bar, &wheel);
    }
    QCOMPARE(switched.count(), 0);
    QCOMPARE(bar->currentIndex(), kHsl);
    QCOMPARE(window->colourState().Rgb, before);
  }

  // A line break pasted into a field (a terminal's copy ends in one) is dropped, wherever
  // it stands; leaving the field then reads the number.
  void pastedLineBreaksAreDropped_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12\\n") << "12\n"
                           << "12";
    QTest::newRow("1\\n2") << "1\n2"
                           << "12";
    QTest::newRow("\\r\\n7\\r\\n") << "\r\n7\r\n"
                                   << "7";
    QTest::newRow("x\\ny is still no number") << "x\ny"
                                              << "xy";
  }

  void pastedLineBreaksAreDropped() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QVERIFY(start());
    QVERIFY(SelectTab(*window, kRgb));
    QApplication::clipboard()->setText(pasted);
    EditField *field = ControlsOf(*window).rowFields[1];
    // Typing an empty string clears the field and gives it the focus, so the paste below supplies
    // the whole text.
    QVERIFY(TypeInto(field, QString()));
    QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), shown);
    ErrorBox seen;
    bool number = false;
    shown.toInt(&number);
    // The handler is set up just for text that is no number, because just that text brings up a
    // box when the field is left.
    if (!number)
      CloseNextErrorBox(window.get(), seen);
    leaveWithTab();
    if (number) {
      QCOMPARE(RowTexts(*window), (QStringList{"0", shown, "0"}));
    } else {
      QTRY_VERIFY(!seen.text.isEmpty());
      // The message quotes the field's text, so a line break that had got into the field would
      // show up here as well.
      QVERIFY2(!seen.text.contains(QLatin1Char('\n')), qPrintable(seen.text));
      QCOMPARE(seen.text, QStringLiteral("'%1' は整数ではありません.").arg(shown));
    }
  }

  // The desktop's keys for the next and the previous tab act from anywhere in the window,
  // and wrap round; the field being edited is left first, as a click on a tab leaves it.
  void tabKeysSwitchTheModelFromAnywhere_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const struct {
      const char *name;
      int key;
      Qt::KeyboardModifiers mods;
      int from, to;
    } keys[] = {
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, kHsv, kRgb},
        {"Ctrl+PageDown on the last tab", Qt::Key_PageDown, Qt::ControlModifier, kYcc, kHsv},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, kCmy, kHsl},
        {"Ctrl+PageUp on the first tab", Qt::Key_PageUp, Qt::ControlModifier, kHsv, kYcc},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, kRgb, kHsl},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, kRgb,
         kHsv},
    };
    // Each key is tried from each place, and the row's name joins the two, as in "Ctrl+Tab from
    // button". The modifiers travel as an int to match their column and are turned back before the
    // key is sent.
    for (const char *place : {"field", "button", "tabs"})
      for (const auto &k : keys)
        QTest::addRow("%s from %s", k.name, place)
            << QString(place) << k.key << int(k.mods) << k.from << k.to;
  }

  void tabKeysSwitchTheModelFromAnywhere() {
    QFETCH(QString, place);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(start());
    window->setColour(200, 100, 50);
    QVERIFY(SelectTab(*window, from));
    // For "tabs" neither branch runs, and the focus stays where SelectTab left it.
    if (place == "field")
      QVERIFY(TypeInto(ControlsOf(*window).rowFields[2], "7"));
    else if (place == "button")
      ControlsOf(*window).copyButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Focused(), Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(ControlsOf(*window).modelTabs->currentIndex(), to);
    const char *const firstRows[] = {"H", "R", "H", "C", "Y"};
    // HSV and HSL both begin with H, so the caption cannot tell them apart; the index checked just
    // before does. The caption shows that the rows followed the tab.
    QCOMPARE(ControlsOf(*window).rowCaptions[0]->text(), QLatin1String(firstRows[to]));
    QCOMPARE(Focused(), ControlsOf(*window).modelTabs->tabBar());
    if (place == "field") // the 7 was taken before the switch, not lost with it
      QVERIFY2(window->colourState().Rgb != (pigmora::Triple{200, 100, 50}),
               qPrintable(Code(*window)));
    else
      QCOMPARE(Code(*window), QStringLiteral("#C86432"));
  }

  // The wheel over a row's field or its arrows steps the number as the arrows do, a notch a
  // step, and the field takes the keyboard; a touchpad's small turns add up to notches.
  void wheelOverAFieldOrItsArrowsSteps_data() {
    // A step is due at each full 120: four turns of 30 make one, while 40 + 40 + 30 is 110 and
    // must leave the 20 as it is.
    QTest::addColumn<QString>("over");
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one notch up over G's field")
        << "field" << QList<int>{120} << QStringList{"10", "21", "30"};
    QTest::newRow("two notches down over G's arrows")
        << "arrows" << QList<int>{-120, -120} << QStringList{"10", "18", "30"};
    QTest::newRow("four small turns over G's field make one notch")
        << "field" << QList<int>{30, 30, 30, 30} << QStringList{"10", "21", "30"};
    QTest::newRow("three small turns are no notch yet")
        << "field" << QList<int>{40, 40, 30} << QStringList{"10", "20", "30"};
  }

  void wheelOverAFieldOrItsArrowsSteps() {
    QFETCH(QString, over);
    QFETCH(QList<int>, turns);
    QFETCH(QStringList, rows);
    QVERIFY(start());
    QVERIFY(SelectTab(*window, kRgb));
    window->setColour(10, 20, 30);
    QWidget *target =
        over == "field" ? static_cast<QWidget *>(ControlsOf(*window).rowFields[1])
                        : static_cast<QWidget *>(Arrow(ControlsOf(*window).rowArrows[1], true));
    for (int delta : turns) {
      const QPoint at = target->rect().center();
      QWheelEvent wheel(at, target->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    }
    QCOMPARE(RowTexts(*window), rows);
    // R and B are fixed at 10 and 30 in the expected code, so a step that reached the wrong row
    // would fail here.
    QCOMPARE(Code(*window), QString::fromStdString(pigmora::HexCode(10, rows[1].toInt(), 30)));
    // A turn too small to step does not have its focus checked.
    if (rows[1] != "20")
      QCOMPARE(Focused(), ControlsOf(*window).rowFields[1]);
  }

  void wheelOverTheGammaFieldStepsTheGamma() {
    QVERIFY(start());
    const QPoint at = ControlsOf(*window).gammaField->rect().center();
    QWheelEvent wheel(at, ControlsOf(*window).gammaField->mapToGlobal(at), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ControlsOf(*window).gammaField, &wheel);
    // One notch down takes the opening gamma of 18 to 17, and the slider has to follow the field.
    QCOMPARE(ControlsOf(*window).gammaField->text(), QStringLiteral("17"));
    QCOMPARE(ControlsOf(*window).gammaSlider->value(), 17);
  }

  void hintsOfControlsWithoutTheirOwnComeFromTheParent() {
    QVERIFY(start());
    // In Qt toolTip() returns a widget's own text and does not look at its parent, so these hints
    // have to be set on the controls themselves. The sample button is the contrast, with none.
    QCOMPARE(ControlsOf(*window).preview->toolTip(), QStringLiteral("表示例"));
    QCOMPARE(ControlsOf(*window).codeField->toolTip(), QStringLiteral("HTML での記述"));
    QCOMPARE(ControlsOf(*window).gammaSlider->toolTip(), QStringLiteral("γ補正値"));
    QVERIFY(ControlsOf(*window).sampleButton->toolTip().isEmpty());
  }
};

// Supplies a main() that creates the QApplication before the tests run. The .moc include after it
// is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
