// Driving Pigmora's windows offscreen as a user drives them, for the widget tests, the soak
// test and the field fuzzer: one way to activate a window, type into a field, pick a tab,
// press an arrow, answer a modal window, and read what the main window shows.
#pragma once

#include <QColor>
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

// The widget with the keyboard focus; keys sent to it arrive as a user's do.
QWidget *Focused();

// The text and the background colour a widget is painted in.
QColor TextColourOf(const QWidget *widget);
QColor BackColourOf(const QWidget *widget);

// Makes the window the active one and waits until the application agrees. The offscreen
// platform now and then leaves a request unanswered; the widgets are then told directly.
// Returns false when that was needed.
bool Activate(QWidget *window, int timeoutMs = 5000);

// Clicks into the field, selects its text and types over it (an empty text deletes it).
void TypeInto(QLineEdit *field, const QString &text);

// Clicks the tab of a model (0 HSV .. 4 YCC).
void SelectTab(MainWindow &window, int index);

// The texts of the three component fields, and the code field's.
QStringList RowTexts(const MainWindow &window);
QString Code(const MainWindow &window);

// The up or the down arrow of a spin.
QToolButton *Arrow(SpinArrows *spin, bool up);

// Answers the next modal window or pop-up menu from a timer once it is up: the window runs
// its own event loop, so the answer is armed before the action that opens it. The timer
// belongs to owner and ends with it.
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
