// Driving Pigmora's windows offscreen as a user drives them, for the widget tests, the soak
// test and the field fuzzer: one way to activate a window, press a key, type into a field,
// pick a tab, find an arrow, answer a modal window, and read what the main window shows.
//
// How a helper fails. A helper that acts and finds the windows not doing as asked (a window
// that will not become active, a click that leaves the focus elsewhere) logs what it saw to
// windowDriverLog and returns false; its result must be read. A Qt Test writes
// QVERIFY(Helper(...)), so the test stops at that line with the log above the failure: a
// QVERIFY inside a helper would end only the helper, and the test would go on in a state
// nobody asked for. The tests' own helpers that can fail keep the same rule. The soak test and
// the field fuzzer, outside any test function, decide what a refusal means to them. Helpers
// that only read, or find a control, have nothing to report: a missing control ends the run
// (qFatal), since every step after it would read through a null pointer. An answer armed for a
// modal window records what it saw, and the test checks that record.
#pragma once

#include <QColor>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QObject;
class QToolButton;
class QWidget;
class SpinArrows;
class MainWindow;

namespace testing_support {

// Where the helpers say what they saw when they could not do their job.
Q_DECLARE_LOGGING_CATEGORY(windowDriverLog)

// The widget with the keyboard focus; keys sent to it arrive as a user's do.
QWidget *Focused();

// The text and the background colour a widget is painted in.
QColor TextColourOf(const QWidget *widget);
QColor BackColourOf(const QWidget *widget);

// Makes the window the active one and waits until the application and the window system
// both agree, asking again while timeoutMs lasts: the offscreen platform now and then
// leaves a request unanswered.
[[nodiscard]] bool Activate(QWidget *window, int timeoutMs = 5000);

// Presses a key as the window system sends it: to the window with the keyboard, where the
// window's shortcuts see it before its focused widget. With no window to take it, Qt Test
// ends the run.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Clicks into the field, selects its text and types over it (an empty text deletes it).
[[nodiscard]] bool TypeInto(QLineEdit *field, const QString &text);

// Clicks the tab of a model (0 HSV .. 4 YCC).
[[nodiscard]] bool SelectTab(MainWindow &window, int index);

// The texts of the three component fields, and the code field's.
QStringList RowTexts(const MainWindow &window);
QString Code(const MainWindow &window);

// The clipboard's text, as a paste would take it.
QString ClipboardText();

// The up or the down arrow of a spin; a spin without it ends the run, as a missing control
// does.
QToolButton *Arrow(SpinArrows *spin, bool up);

// Answers the next modal window or pop-up menu from a timer once it is up: the window runs
// its own event loop, so the answer is armed before the action that opens it. The timer
// belongs to owner and ends with it, so one left unanswered by a failed test goes with that
// test's window.
void WhenModal(QObject *owner, std::function<void(QWidget *)> answer);

// What an error box showed.
struct ErrorBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};
// Reads and closes the next error box into seen.
void CloseNextErrorBox(QObject *owner, ErrorBox &seen);

// A plain decimal with an optional sign and at most nine digits: the only text the rows'
// arrows and sliders follow.
std::optional<int> PlainDecimal(const QString &text);

// Text as a failure message can show it: controls and the unprintable spelled out, long
// text cut.
QString Shown(const QString &text);

// The #RRGGBB code of an RGB triple.
QString Hex(const std::array<int, 3> &rgb);

} // namespace testing_support
