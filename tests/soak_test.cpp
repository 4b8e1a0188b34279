// Random use of the three windows for a long while, the way a user gives it: typing and
// pasting anything into the fields, moving the focus, spin arrows, sliders, tabs, every
// command, the sample window and the palette, with each modal window or menu answered as
// it comes up. After every action the main window must still agree with its colour.
//
// PIGMORA_SOAK_SEED chooses the run and PIGMORA_SOAK_ACTIONS its length; a failure names
// the seed, the action and the actions before it, so the same actions can be replayed.
// What the program does on its own clock (the stay-on-top timer, held arrows, animated
// clicks, random colours seeded from the time of day at a tab switch) may land differently
// in a replay, so a fault seen once may need a few runs of its seed to show again.
#include "colour/preview.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include "tests/support/invariants.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"

#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using testing_support::ControlsOf;
using testing_support::Focused;
using testing_support::Hex;
using testing_support::Shown;

namespace {

// Randomly chosen actions drive one main window and one sample window through synthetic Qt events,
// and the windows' invariants are checked after each. randomUse draws an action by weight, settle
// lets queued work finish, and the first recorded error or broken invariant ends the run with a
// report. A modal window or menu may hold up the action that opened it, so a timer calls poll from
// inside its event loop to answer it. The choices share one seeded generator, so adding, removing
// or reordering draws changes what a seed replays. A second thread aborts the process when an
// action hangs.
constexpr quint32 kDefaultSeed = 0x50A4;
constexpr int kDefaultActions = 20000;
constexpr int kLongestComposition = 64;
// Actions 32, 64, 96 and so on pass true to the invariant check as its grab flag.
constexpr int kGrabEvery = 32;     // a real paint of the preview, every so many actions
constexpr int kStallSeconds = 90;  // one action taking this long is a hang
constexpr int kRecentActions = 24; // how much of the past a failure shows

// Base 0 reads the number as C does, so 0x50A4 and 20644 name the same seed. An unset, empty,
// negative or too large value fails to parse and gives the fallback.
quint32 EnvNumber(const char *name, quint32 fallback) {
  bool ok = false;
  const quint32 value = qEnvironmentVariable(name).toUInt(&ok, 0);
  return ok ? value : fallback;
}

// The handler that was in place before QuietHandler. initTestCase stores it, and QuietHandler
// passes on to it whatever it does not drop, so the test log still gets those messages.
QtMessageHandler testlibHandler = nullptr;

// The offscreen platform cannot raise or size windows and says so at every try; text in a
// script no installed font shapes brings a line for every font tried.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  // Only these two messages are dropped. The first must begin the line, the second may stand
  // anywhere in it.
  if (!message.startsWith(QLatin1String("This plugin does not support")) &&
      !message.contains(QLatin1String("OpenType support missing")))
    testlibHandler(type, context, message);
}

// Pieces of typed, pasted and composed text: numbers in every accepted window and near the
// limits, signs and prefixes alone, letters, blanks, and text from outside ASCII.
const char *const kPieces[] = {
    "0",           "1",       "7",      "9",      "12",         "18",         "22",
    "255",         "256",     "359",    "360",    "999",        "-",          "+",
    "-5",          "+3",      "-0",     "007",    "$",          "$FF",        "$7fffffff",
    "0x",          "0X1F",    "x",      "X",      "ff",         "A",          "g",
    "Z",           "q",       " ",      "  ",     "2147483647", "2147483648", "-2147483648",
    "99999999999", "あ",      "漢字",   "５",     "　",         "é",          "ß",
    "😀",           "e\u0301", "\u202e", "\u200b", "Ω",          "١٢",         "\xef\xbf\xbd",
    "<b>",         "&lt;",    "%1",     "'",      "\\",
};

// One generator for all the random choices. The numbers of mt19937 are fixed by the C++ standard
// and are reduced with a plain remainder, so a seed gives the same draws with every standard
// library; the standard distributions do not promise that.
class Dice {
public:
  explicit Dice(quint32 seed) : engine_(seed) {}
  // Gives 0 to n - 1. For n of 1 or less it gives 0 without drawing, which also keeps a zero-sized
  // widget from causing a division by zero.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % quint32(n)); }
  // Both ends are included: between(1, 4) is 1 + below(4), so 1 to 4.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  // The vector must not be empty, because below(0) still gives index 0. The reference points into
  // the caller's vector; when that is a temporary, the value has to be copied within the same
  // statement, as the callers here do.
  template <typename T> const T &pick(const std::vector<T> &from) {
    return from[size_t(below(int(from.size())))];
  }

  // One draw in ten gives a character of the first plane, one a character beyond it, one a digit,
  // and the other seven an entry of kPieces.
  QString piece() {
    switch (below(10)) {
    case 0: { // any character of the first plane but the surrogate halves
      char16_t c = 0;
      // Surrogate halves are drawn again until something else comes. The range also leaves out NUL
      // and the noncharacters U+FFFE and U+FFFF.
      do
        c = char16_t(between(1, 0xFFFD));
      while (c >= 0xD800 && c <= 0xDFFF);
      return QString(QChar(c));
    }
    case 1: { // one beyond it, as a surrogate pair
      const char32_t c = char32_t(between(0x10000, 0x10FFFF));
      return QString::fromUcs4(&c, 1);
    }
    case 2:
      return QString(QChar(u'0' + below(10)));
    default:
      return QString::fromUtf8(kPieces[below(int(std::size(kPieces)))]);
    }
  }

  // Counts pieces, not characters: a piece may be several characters long, such as 2147483648.
  QString text(int pieces) {
    QString out;
    for (int i = 0; i < pieces; ++i)
      out += piece();
    return out;
  }

  // Long text for the clipboard, with line breaks and NULs among the pieces.
  QString longText() {
    QString out;
    // One text in five is long. The length is a lower bound, since the last piece is added whole
    // and may run past it.
    const int length = chance(20) ? between(1000, 20000) : between(4, 200);
    while (out.size() < length) {
      out += piece();
      if (chance(3))
        out += chance(50) ? QStringLiteral("\n") : QString(QChar(0));
    }
    return out;
  }

private:
  std::mt19937 engine_;
};

// What one key press carries. The text travels beside the key code because a field inserts the
// text, while commands go by the key and its modifiers.
struct Stroke {
  int key;
  Qt::KeyboardModifiers mods;
  QString text;
};

// The key a keyboard sends for one typed character. A capital comes with Shift or, as
// with Caps Lock, without it; Shift+S and Shift+W are then the window's commands.
Stroke StrokeFor(const QString &unit, Dice &dice) {
  // The unit must not be empty; Units never makes an empty one.
  const QChar c = unit[0];
  if (unit.size() == 1 && c.unicode() < 128 && c.isPrint()) {
    const char a = c.toLatin1();
    // Qt numbers Key_A to Key_Z in sequence, so 'c' gives Key_A + 2, which is Key_C.
    if (a >= 'a' && a <= 'z')
      return {Qt::Key_A + (a - 'a'), Qt::NoModifier, unit};
    // Only a capital draws from the dice here, so the letters in a text affect every later choice
    // of the run.
    if (a >= 'A' && a <= 'Z')
      return {Qt::Key_A + (a - 'A'), dice.chance(70) ? Qt::ShiftModifier : Qt::NoModifier,
              unit};
    // The characters that need Shift on a US keyboard.
    const bool shifted = QByteArray("!\"#$%&()*+:<>?@^_{|}~").contains(a);
    // For digits and signs Qt's key code equals the ASCII code, so the character itself serves as
    // the key.
    return {a, shifted ? Qt::ShiftModifier : Qt::NoModifier, unit};
  }
  // Qt names a letter key by its upper case form: é is sent as the key for É, with é as its text.
  if (unit.size() == 1 && c.isPrint())
    return {c.toUpper().unicode(), Qt::NoModifier, unit};
  // Surrogate pairs and unprintable characters have no key of their own and arrive as text alone.
  return {Qt::Key_unknown, Qt::NoModifier, unit};
}

// Splits text into what one key types: a character, or a surrogate pair.
QStringList Units(const QString &text) {
  // The text a😀b gives three units although it holds four QChars.
  QStringList units;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A half without its partner becomes a unit of its own. The bound is tested first so that
    // text[i + 1] is never read past the end.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      units << text.mid(i, 2);
      // Skips the low half, which went out with the high one.
      ++i;
    } else {
      units << QString(text[i]);
    }
  }
  return units;
}

// Ends the process with the run's coordinates when one action never returns.
class Watchdog {
public:
  // Starts watching at once. action() must be called at the start of each action from then on, or
  // the idle time counts as a hang.
  explicit Watchdog(quint32 seed) : seed_(seed), thread_([this] { run(); }) {}
  ~Watchdog() {
    {
      // The lock is let go before join, because the thread needs the mutex to leave its wait and
      // see done_.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Does not wake the watching thread; it only moves the counter, which that thread compares when
  // its wait runs out.
  void action(int index, const QString &what) {
    std::lock_guard lock(mutex_);
    index_ = index;
    // A copy of its own, guarded by the mutex, since the other thread prints it while the test
    // thread is stuck.
    what_ = what.toStdString();
    ++progress_;
  }

private:
  void run() {
    // wait_for releases the mutex while it sleeps, so action() is held up only for the moments
    // when this thread is awake.
    std::unique_lock lock(mutex_);
    unsigned long seen = progress_;
    while (!done_) {
      // A hang shows as a whole wait without a new action. An action that starts 1 s into a wait
      // passes the first timeout at 90 s, because the counter has moved, and is caught at the
      // second, after 179 s. Waking early for another reason just begins a new wait.
      if (wake_.wait_for(lock, std::chrono::seconds(kStallSeconds)) ==
              std::cv_status::timeout &&
          !done_ && progress_ == seen) {
        std::fprintf(stderr, "soak: action %d (%s) did not return in %d s; seed %u\n", index_,
                     what_.c_str(), kStallSeconds, seed_);
        // The stuck thread cannot be made to return, so the process ends here, after the line that
        // tells how to replay the run.
        std::abort();
      }
      seen = progress_;
    }
  }

  quint32 seed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  unsigned long progress_ = 0;
  int index_ = 0;
  std::string what_;
  // Must stay the last member. Members are initialised in the order of their declaration, and
  // run() uses the mutex, the flags and the counter as soon as the thread starts.
  std::thread thread_;
};

} // namespace

// Holds the windows and the bookkeeping that the actions and the answers to modal windows share.
// Both run on the test's own thread, an answer often nested inside an action, so nothing here is
// locked.
class SoakTest : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> window;
  // Built from the main window and declared after it, so it is destroyed first.
  std::unique_ptr<SampleWindow> sample;
  // Counts the main window's requests to end. The run goes on after one, so End can be pressed
  // many times.
  int terminated = 0;
  quint32 seed = kDefaultSeed;
  // Built with the default seed only to have a value; initTestCase replaces it before the first
  // draw.
  Dice dice{kDefaultSeed};
  // Counts from 1. It is a member and not a loop variable so that report can name the action.
  int actionIndex = 0;
  // Oldest first. Lines that begin with two spaces were mostly noted while a modal window or menu
  // was answered, so 24 lines may cover fewer than 24 actions.
  QStringList recent;
  // QFAIL returns only from the function it stands in, so code deep inside an action or an answer
  // records its error here, and randomUse fails the test once things have settled.
  QString firstError;
  QTimer *answerer = nullptr;
  // Windows whose answer is scheduled or under way. The pointers turn null when a window is
  // destroyed, and poll clears those out.
  QList<QPointer<QWidget>> answering;
  // Clicks and modal windows seen so far. A button pressed with its access key is clicked
  // a moment later, in whatever the program is doing then; a check of what one action did
  // holds only when nothing of the kind landed during it.
  int disturbances = 0;
  // How often each action and each kind of window came up, printed at the end to show what the run
  // reached.
  std::map<QString, int> tally;

  // --- Recording ---

  void note(const QString &what) {
    recent << what;
    if (recent.size() > kRecentActions)
      recent.removeFirst();
  }

  void fail(const QString &what) {
    // The first error is kept, as later ones may be no more than its consequences.
    if (firstError.isEmpty())
      firstError = what;
  }

  QString report(const QString &error) const {
    return QStringLiteral(
               "%1\n  seed %2 (PIGMORA_SOAK_SEED=%2), action %3; the last actions:\n    %4")
        .arg(error)
        .arg(seed)
        .arg(actionIndex)
        .arg(recent.join(QStringLiteral("\n    ")));
  }

  // --- Sending input as a user does ---

  // A click or key reaches a window that has the keyboard; offscreen, nothing has it after
  // a modal window closes, where a user would click the window first. A window manager
  // hands the keyboard of a window blocked by a modal one to the modal one, and so does
  // the X11 platform plugin; offscreen, the test does it.
  void activate(QWidget *top) {
    // Redirects the request: while a box is open, activating the main window activates the box
    // instead.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != top)
      top = modal;
    // A refusal is no fault of the program's (the driver logs what it saw); the actions
    // after it go where the keyboard is, as a user's would.
    if (top->isVisible() && !testing_support::Activate(top, 1000)) {
      ++tally["offscreen activation refused"];
      note(QStringLiteral("  %1 would not become active").arg(top->metaObject()->className()));
    }
  }

  // The window that takes the keyboard: a modal one over the others, else the active one.
  QWidget *keyboardWindow() {
    QWidget *top = QApplication::activeModalWidget();
    if (!top)
      top = QApplication::activeWindow();
    // With no active window, or a hidden one, the keyboard goes to the main window.
    if (!top || !top->isVisible())
      top = window.get();
    activate(top);
    // Asked again, because activating may have gone to a modal window or let one open or close in
    // the meantime.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : top;
  }

  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {}) {
    QWidget *target = nullptr; // the focused widget of the window with the keyboard
    // With a menu open the target stays null, and Qt Test then sends the key to the popup.
    if (!QApplication::activePopupWidget()) {
      QWidget *top = keyboardWindow();
      // If the platform's focus is not on that window, a null target would let the key go to
      // another one, so the widget is named outright.
      if (QGuiApplication::focusWindow() != top->windowHandle())
        target = top->focusWidget() ? top->focusWidget() : top;
    }
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(k), text, mods);
  }

  void typeText(const QString &text) {
    // Each unit looks up the window with the keyboard anew. When a typed letter opens a window,
    // the letters after it go there.
    for (const QString &unit : Units(text)) {
      const Stroke s = StrokeFor(unit, dice);
      key(s.key, s.mods, s.text);
    }
  }

  void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    // A hidden widget is passed over without an error, as a user could not click it.
    if (!w->isVisible())
      return;
    activate(w->window());
    // QPoint(0, 0) counts as null, so a random position that falls on the top left corner clicks
    // the centre instead.
    QTest::mouseClick(w, button, {}, at.isNull() ? w->rect().center() : at);
  }

  // The braces fix the order of the two draws, width before height; in a plain call the compiler
  // could choose either, and a seed would then replay differently.
  QPoint somewhereIn(QWidget *w) { return {dice.below(w->width()), dice.below(w->height())}; }

  std::vector<EditField *> fields() const {
    // The order is part of what a seed replays, as pick chooses by index.
    return {ControlsOf(*window).rowFields[0], ControlsOf(*window).rowFields[1],
            ControlsOf(*window).rowFields[2], ControlsOf(*window).gammaField,
            ControlsOf(*window).codeField};
  }
  QString nameOf(const EditField *field) const {
    if (field == ControlsOf(*window).codeField)
      return QStringLiteral("the code field");
    if (field == ControlsOf(*window).gammaField)
      return QStringLiteral("the gamma field");
    for (int k = 0; k < 3; ++k)
      if (field == ControlsOf(*window).rowFields[size_t(k)])
        return QStringLiteral("row field %1").arg(k + 1);
    return {};
  }
  // Index 3 is the gamma, which is how the notes of clickArrow and holdArrow number it.
  std::vector<SpinArrows *> spins() const {
    return {ControlsOf(*window).rowArrows[0], ControlsOf(*window).rowArrows[1],
            ControlsOf(*window).rowArrows[2], ControlsOf(*window).gammaArrows};
  }
  std::vector<QSlider *> sliders() const {
    return {ControlsOf(*window).rowSliders[0], ControlsOf(*window).rowSliders[1],
            ControlsOf(*window).rowSliders[2], ControlsOf(*window).gammaSlider};
  }

  // --- Modal windows and menus, answered from the loop they run ---

  void poll() {
    // A popup goes first, since a menu opened over a modal window takes the input before it.
    QWidget *modal = QApplication::activePopupWidget();
    if (!modal)
      modal = QApplication::activeModalWidget();
    answering.removeAll(nullptr);
    // The timer goes on firing while an answer runs, so a window already being answered must be
    // left alone.
    if (!modal || !modal->isVisible() || answering.contains(modal))
      return;
    answering << modal;
    // The window may be destroyed before the answer runs or during it, so it is held by a pointer
    // that then turns null.
    QPointer<QWidget> target(modal);
    // A fresh timer: the answer may open a nested modal window, whose loop must poll again.
    QTimer::singleShot(0, this, [this, target] {
      if (target && target->isVisible())
        answer(target);
      // Still open (its keys went elsewhere, say): the next poll answers it again.
      if (target && target->isVisible()) {
        // Counted and noted but not an error. If the window never goes away, settle reports it.
        ++tally["answered, still open"];
        note(QStringLiteral("  %1 still open").arg(target->metaObject()->className()));
      }
      // Only now may poll take up this window again.
      answering.removeAll(target);
    });
  }

  // Waits until the window is the one that takes input, as a user waits for a box on top.
  bool onTopOfTheOthers(QWidget *widget) {
    const QPointer<QWidget> w(widget);
    // Gives up after 2000 waits of 1 ms, or as soon as the window is closed or destroyed. The
    // caller then leaves the window alone.
    for (int i = 0; i < 2000 && w && w->isVisible(); ++i) {
      QWidget *top = QApplication::activePopupWidget();
      if (!top)
        top = QApplication::activeModalWidget();
      if (top == w)
        return true;
      // Runs the event loop, so a window above this one can be answered and closed meanwhile.
      QTest::qWait(1);
    }
    return false;
  }

  void answer(QPointer<QWidget> w) {
    // Makes the action that was interrupted skip its own checks, because the answer may change the
    // colour, the clipboard or the focus.
    ++disturbances;
    if (auto *menu = qobject_cast<QMenu *>(w.data()))
      answerMenu(menu);
    else if (auto *palette = qobject_cast<PaletteWindow *>(w.data()))
      answerPalette(palette);
    else if (auto *box = qobject_cast<QMessageBox *>(w.data()))
      answerBox(box);
    else {
      fail(
          QStringLiteral("an unexpected window came up: %1").arg(w->metaObject()->className()));
      // Closed even though the run will fail, so that the action waiting in its loop can return
      // and the error be reported.
      w->close();
    }
  }

  void answerBox(QPointer<QMessageBox> box) {
    // Only the title tells the About box from the others; the no-picking box is known by its text.
    const bool about = box->windowTitle() == QStringLiteral("About me.");
    if (about) {
      ++tally["about box"];
      if (ControlsOf(*window).onTopTimer->isActive())
        fail(QStringLiteral("the stay-on-top timer runs while the About box is open"));
      if (box->text() != window->aboutText())
        fail(QStringLiteral("the About box shows '%1'").arg(Shown(box->text())));
    } else if (box->text().startsWith(
                   QStringLiteral("The desktop offers no colour picking."))) {
      // The menu's Pick: the offscreen platform has no screen to read.
      ++tally["no picking box"];
    } else {
      ++tally["error box"];
      // Compared as plain text: a field cut to its length may end in half a surrogate pair.
      const QString tail = QString::fromUtf8("' は整数ではありません.");
      // The tail begins with the closing quote. The extra character demands a separate opening
      // quote, so an empty field must read '' and a message of the tail alone is refused, though
      // it both starts with a quote and ends with the tail.
      if (box->windowTitle() != QStringLiteral("Pigmora.") || !box->text().startsWith(u'\'') ||
          !box->text().endsWith(tail) || box->text().size() < tail.size() + 1)
        fail(QStringLiteral("an error box '%1' reads '%2'")
                 .arg(Shown(box->windowTitle()), Shown(box->text())));
      // The user reads the field's text in the box exactly as typed.
      if (box->textFormat() != Qt::PlainText && Qt::mightBeRichText(box->text()))
        fail(QStringLiteral("the error box shows '%1' as rich text").arg(Shown(box->text())));
    }
    // The first three tries are random and may leave the box open. The fourth is always a click on
    // OK, so a box still open afterwards is at fault.
    for (int attempt = 0; box && box->isVisible() && attempt < 4; ++attempt) {
      if (!onTopOfTheOthers(box))
        break;
      activate(box);
      // Two of the six values fall to the default case, which sends a key that should not close
      // the box.
      switch (attempt < 3 ? dice.below(6) : 0) {
      case 0:
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        break;
      case 1:
        key(Qt::Key_Return);
        break;
      case 2:
        key(Qt::Key_Escape);
        break;
      case 3:
        key(Qt::Key_Space);
        break;
      default: // keys that leave it open
        key(dice.pick(std::vector<int>{Qt::Key_A, Qt::Key_Tab, Qt::Key_End, Qt::Key_F1}));
        break;
      }
    }
    if (box && box->isVisible())
      fail(QStringLiteral("an error or About box would not close"));
  }

  void answerMenu(QPointer<QMenu> menu) {
    ++tally["menu"];
    if (!onTopOfTheOthers(menu))
      return;
    // Only entries a user could choose. The list may be empty, which the cases below allow for.
    QList<QAction *> items;
    for (QAction *a : menu->actions())
      if (!a->isSeparator() && a->isVisible() && a->isEnabled())
        items << a;
    switch (dice.below(5)) {
    case 0:
      key(Qt::Key_Escape);
      break;
    case 1: // a click outside closes it
      // The position is relative to the menu, so the negative coordinates lie above and to the
      // left of it.
      QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(-8, -8));
      break;
    case 2: // the underlined letter
      if (!items.isEmpty()) {
        // mnemonic gives Alt with the underlined letter, or nothing for a text without one. Inside
        // an open menu the letter works alone, so only its key is sent.
        const QKeySequence letter =
            QKeySequence::mnemonic(items[dice.below(int(items.size()))]->text());
        if (!letter.isEmpty())
          key(letter[0].key());
      }
      break;
    default:
      if (!items.isEmpty()) {
        QAction *chosen = items[dice.below(int(items.size()))];
        note(QStringLiteral("  menu: %1").arg(chosen->text()));
        // The chosen command may open a window of its own from here, which poll then answers while
        // this call waits.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      }
      break;
    }
    // A letter or click may have left the menu open. Closing it lets the action that opened it go
    // on.
    if (menu && menu->isVisible())
      menu->close();
  }

  void answerPalette(QPointer<PaletteWindow> palette) {
    ++tally["palette"];
    if (ControlsOf(*window).onTopTimer->isActive())
      fail(QStringLiteral("the stay-on-top timer runs while the palette is open"));
    // Between none and four moves. With none, the palette goes straight to the End key below.
    const int moves = dice.below(5);
    for (int i = 0; i < moves && palette && palette->isVisible(); ++i) {
      if (!onTopOfTheOthers(palette))
        return;
      activate(palette);
      const QString before = ControlsOf(*window).codeField->text();
      // A right click may open the palette's menu, whose answer raises the count while this move
      // is still running.
      const int quiet = disturbances;
      int chose = -1; // a swatch index the move chooses
      bool closes = false;
      switch (dice.below(4)) {
      case 0: { // a key
        static const std::vector<std::pair<int, int>> keys = {
            {Qt::Key_0, 0},
            {Qt::Key_5, 0},
            {Qt::Key_9, 0},
            {Qt::Key_A, 0},
            {Qt::Key_F, 0},
            {Qt::Key_C, Qt::ShiftModifier},
            {Qt::Key_5, Qt::KeypadModifier},
            {Qt::Key_Clear, Qt::KeypadModifier},
            {Qt::Key_G, 0},
            {Qt::Key_Z, Qt::ShiftModifier},
            {Qt::Key_Escape, 0},
            {Qt::Key_Return, 0},
            {Qt::Key_Space, 0},
            {Qt::Key_Tab, 0},
            {Qt::Key_Exclam, Qt::ShiftModifier},
            {Qt::Key_End, 0},
            {Qt::Key_End, Qt::ControlModifier},
            {Qt::Key_End, Qt::KeypadModifier},
            {Qt::Key_F1, 0},
            {Qt::Key_W, Qt::ShiftModifier},
        };
        const auto [k, mods] = dice.pick(keys);
        note(QStringLiteral("  palette key %1").arg(QKeySequence(k | mods).toString()));
        // A result below 0 means that the key chooses no swatch. The lookup gets no modifiers, so
        // Shift+C is expected to choose as C does.
        chose = basicColourIndexOfKey(k, 0);
        // The palette is expected to close on a choice and on End with whatever modifier the table
        // gives it; the other keys must leave it open.
        closes = chose >= 0 || k == Qt::Key_End;
        key(k, Qt::KeyboardModifiers(mods));
        break;
      }
      case 1: { // a swatch
        const int index = dice.below(16);
        note(QStringLiteral("  palette swatch %1").arg(index));
        chose = index;
        closes = true;
        QTest::mouseClick(ControlsOf(*palette).swatches[size_t(index)], Qt::LeftButton);
        break;
      }
      case 2: // the gaps between the swatches
        note(QStringLiteral("  palette gap"));
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(44, dice.below(184)));
        break;
      default: // the window's menu, over a swatch or a gap
        note(QStringLiteral("  palette right click"));
        QTest::mouseClick(palette, Qt::RightButton, {}, somewhereIn(palette));
        // The menu's commands may or may not close the palette, so whatever happened is taken as
        // expected.
        closes = !palette || !palette->isVisible();
        break;
      }
      const bool closed = !palette || !palette->isVisible();
      // Something else was answered or clicked during this move, so its effects cannot be told
      // apart and the checks are left out.
      if (disturbances != quiet)
        continue;
      if (closed != closes)
        fail(QStringLiteral("the palette %1").arg(closed ? "closed" : "stayed open"));
      // The main window's code must now be exactly the chosen swatch's colour; the branch after
      // this holds that without a choice the code has not moved.
      if (chose >= 0 && closed) {
        const QColor chosen = PaletteWindow::basicColour(chose);
        const pigmora::Triple want{chosen.red(), chosen.green(), chosen.blue()};
        if (ControlsOf(*window).codeField->text() != Hex(want))
          fail(QStringLiteral("swatch %1 chose %2")
                   .arg(chose)
                   .arg(ControlsOf(*window).codeField->text()));
      } else if (ControlsOf(*window).codeField->text() != before) {
        fail(QStringLiteral("the palette changed the code without a choice"));
      }
    }
    // Whatever the moves did, a palette that is still open gets an End key, so the command that
    // opened it can return.
    if (palette && palette->isVisible() && onTopOfTheOthers(palette)) {
      activate(palette);
      key(Qt::Key_End, dice.chance(50) ? Qt::ControlModifier : Qt::NoModifier);
    }
  }

  // --- What must hold after every action ---

  QString broken(bool grab) const {
    // An empty result means that everything holds; otherwise it is the text for the report.
    return testing_support::BrokenInvariant(*window, sample.get(), grab);
  }

  // Lets queued work run (the error box comes up once a focus change has finished) and
  // makes sure nothing is left open.
  void settle() {
    // Several passes, because handling one queued event may queue another.
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    // The timer behind poll fires during these waits and answers what is open. After 3000 waits of
    // 1 ms the window counts as stuck.
    for (int i = 0; i < 3000; ++i) {
      if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
        return;
      QTest::qWait(1);
    }
    fail(QStringLiteral("a modal window or menu stays open"));
  }

  // --- The actions ---

  using Action = void (SoakTest::*)();
  // The weight is a share of the table's sum, not a percentage. The name goes to the tally and to
  // the watchdog.
  struct Weighted {
    int weight;
    const char *name;
    Action action;
  };

  void typeIntoField() {
    EditField *field = dice.pick(fields());
    if (dice.chance(80)) {
      click(field, Qt::LeftButton, somewhereIn(field));
    } else { // arrived at with Tab, or from a command
      activate(window.get());
      field->setFocus(Qt::TabFocusReason);
    }
    // Selecting everything first makes the typed text replace the old; otherwise it lands inside
    // it.
    if (dice.chance(60))
      key(Qt::Key_A, Qt::ControlModifier);
    const QString text = dice.text(dice.between(1, 4));
    // Noted before typing, so that a window opened by one of the letters appears after its cause
    // in the report.
    note(QStringLiteral("type '%1' into %2").arg(Shown(text), nameOf(field)));
    typeText(text);
  }

  void editKeys() {
    // No field is focused first: the keys go wherever the last action left the keyboard, which may
    // be a button, a slider or the sample window.
    static const std::vector<std::pair<int, int>> keys = {
        {Qt::Key_Backspace, 0},
        {Qt::Key_Delete, 0},
        {Qt::Key_Left, 0},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Home, 0},
        {Qt::Key_Home, Qt::ShiftModifier},
        {Qt::Key_End, Qt::ShiftModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_Insert, Qt::ControlModifier},
        {Qt::Key_Backspace, Qt::ControlModifier},
        {Qt::Key_Delete, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
    };
    const int count = dice.between(1, 4);
    QStringList names;
    for (int i = 0; i < count; ++i) {
      const auto [k, mods] = dice.pick(keys);
      names << QKeySequence(k | mods).toString();
      key(k, Qt::KeyboardModifiers(mods));
    }
    // Noted only afterwards, so lines about windows answered during these keys stand before this
    // one.
    note(QStringLiteral("edit keys %1").arg(names.join(' ')));
  }

  void pasteIntoField() {
    const QString text = dice.longText();
    // Set before the click, so the clipboard keeps this text for later actions even if the paste
    // goes elsewhere.
    QGuiApplication::clipboard()->setText(text);
    EditField *field = dice.pick(fields());
    click(field, Qt::LeftButton, somewhereIn(field));
    if (dice.chance(50))
      key(Qt::Key_A, Qt::ControlModifier);
    note(QStringLiteral("paste %1 characters '%2' into %3")
             .arg(text.size())
             .arg(Shown(text), nameOf(field)));
    if (dice.chance(70))
      key(Qt::Key_V, Qt::ControlModifier);
    else
      key(Qt::Key_Insert, Qt::ShiftModifier);
  }

  // Japanese arrives from an input method as a composition and a commit, not as keys.
  void composeText() {
    EditField *field = dice.pick(fields());
    click(field, Qt::LeftButton, somewhereIn(field));
    // The click moves the focus, which may bring up an error box, so the receiver is whatever has
    // the focus now and not always the chosen field.
    QWidget *target = Focused();
    if (!target || !target->testAttribute(Qt::WA_InputMethodEnabled))
      return;
    // A composition is a phrase, not a page: thousands of characters from every script
    // would only time the font fallback's first look at each of them.
    const QString text = dice.chance(20) ? dice.longText().left(kLongestComposition)
                                         : dice.text(dice.between(1, 3));
    note(QStringLiteral("compose '%1'").arg(Shown(text)));
    // Only shows the text as being composed; the field's own text changes with the commit.
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(target, &preedit);
    // One composition in five is left unfinished, and the next action meets the field in that
    // state.
    if (dice.chance(80)) {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(target, &commit);
    }
  }

  void moveFocus() {
    switch (dice.below(6)) {
    case 0:
      note(QStringLiteral("Tab"));
      key(Qt::Key_Tab);
      break;
    case 1:
      note(QStringLiteral("Shift+Tab"));
      // Qt delivers Shift+Tab as Key_Backtab with Shift held.
      key(Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case 2: {
      QTabBar *bar = ControlsOf(*window).modelTabs->tabBar();
      note(QStringLiteral("click the tab bar's empty end"));
      click(bar, Qt::LeftButton, QPoint(bar->width() - 2, bar->height() / 2));
      break;
    }
    case 3:
      note(QStringLiteral("click the code field"));
      click(ControlsOf(*window).codeField, Qt::LeftButton,
            somewhereIn(ControlsOf(*window).codeField));
      break;
    case 4:
      note(QStringLiteral("click the preview"));
      click(ControlsOf(*window).preview, Qt::LeftButton,
            somewhereIn(ControlsOf(*window).preview));
      break;
    default: {
      QWidget *w = dice.pick(std::vector<QWidget *>{
          ControlsOf(*window).rowCaptions[0], ControlsOf(*window).gammaCaption,
          ControlsOf(*window).gammaUnit, ControlsOf(*window).modelTabs, window.get()});
      note(QStringLiteral("click a label or the window"));
      click(w, Qt::LeftButton, somewhereIn(w));
      break;
    }
    }
  }

  void clickArrow() {
    const int which = dice.below(4);
    SpinArrows *spin = spins()[size_t(which)];
    const bool up = dice.chance(50);
    const int clicks = dice.between(1, 3);
    note(QStringLiteral("%1 click(s) on arrow %2 %3")
             .arg(clicks)
             .arg(which)
             .arg(up ? "up" : "down"));
    for (int i = 0; i < clicks; ++i)
      click(testing_support::Arrow(spin, up));
  }

  void holdArrow() {
    const int which = dice.below(4);
    // Sends the press itself instead of going through click, because time has to pass between
    // press and release.
    QToolButton *button = testing_support::Arrow(spins()[size_t(which)], dice.chance(50));
    const int ms = dice.between(300, 800);
    note(QStringLiteral("hold arrow %1 %2 ms").arg(which).arg(ms));
    activate(window.get());
    QTest::mousePress(button, Qt::LeftButton);
    // The event loop runs during the wait, so the button's repeat timer can fire.
    QTest::qWait(ms);
    QTest::mouseRelease(button, Qt::LeftButton);
  }

  void arrowKeys() {
    EditField *field = dice.pick(fields());
    click(field, Qt::LeftButton, somewhereIn(field));
    QWidget *target = Focused();
    const int presses = dice.between(1, 12);
    const int k = dice.chance(50) ? Qt::Key_Up : Qt::Key_Down;
    // The second chance is drawn only when the first fails: 15 in 100 are keypad keys, 8.5 have
    // Shift and 76.5 are plain.
    const Qt::KeyboardModifiers mods = dice.chance(15)   ? Qt::KeypadModifier
                                       : dice.chance(10) ? Qt::ShiftModifier
                                                         : Qt::NoModifier;
    note(QStringLiteral("%1 x %2 held").arg(presses).arg(QKeySequence(k | mods).toString()));
    // Leaving the previous field may have opened an error box, and then the held key would go to a
    // field the user cannot reach.
    if (!target || QApplication::activeModalWidget())
      return;
    // A held key: presses marked as repeats, one release.
    for (int i = 0; i < presses && Focused() == target; ++i)
      QTest::simulateEvent(target, true, k, mods, {}, i > 0);
    if (Focused() == target)
      QTest::simulateEvent(target, false, k, mods, {}, false);
  }

  void sliderKeys() {
    QSlider *slider = dice.pick(sliders());
    click(slider, Qt::LeftButton, somewhereIn(slider));
    // Left and Right stand twice, so each is drawn twice as often as the other keys.
    static const std::vector<int> keys = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,
                                          Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                          Qt::Key_Home, Qt::Key_Right,  Qt::Key_Left};
    const int count = dice.between(0, 8);
    QStringList names;
    for (int i = 0; i < count; ++i) {
      const int k = dice.pick(keys);
      names << QKeySequence(k).toString();
      key(k);
    }
    // A slider has no caption of its own, so its maximum stands for it in the note.
    note(QStringLiteral("slider %1: click, %2").arg(slider->maximum()).arg(names.join(' ')));
  }

  void sliderDrag() {
    QSlider *slider = dice.pick(sliders());
    activate(window.get());
    const QPoint from = somewhereIn(slider);
    note(QStringLiteral("drag slider %1 from %2").arg(slider->maximum()).arg(from.x()));
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // The count is drawn once, before the loop. The moves may run 20 pixels past either end, as a
    // dragging hand does.
    for (int i = dice.between(1, 6); i > 0; --i)
      QTest::mouseMove(slider, QPoint(dice.between(-20, slider->width() + 20), from.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(dice.below(slider->width()), from.y()));
  }

  void wheel() {
    QWidget *w = dice.pick(std::vector<QWidget *>{
        ControlsOf(*window).rowSliders[0], ControlsOf(*window).rowSliders[1],
        ControlsOf(*window).gammaSlider, ControlsOf(*window).modelTabs->tabBar(),
        ControlsOf(*window).rowFields[2], ControlsOf(*window).preview});
    const QPoint at = somewhereIn(w);
    // 120 is one notch of an ordinary mouse wheel in Qt's units.
    const int delta = dice.chance(50) ? 120 : -120;
    note(QStringLiteral("wheel %1").arg(delta));
    activate(window.get());
    QWheelEvent event(at, w->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the widget, with its position given both within the widget and on the
    // screen.
    QApplication::sendEvent(w, &event);
  }

  void switchTab() {
    QTabBar *bar = ControlsOf(*window).modelTabs->tabBar();
    if (dice.chance(70)) {
      const int tab = dice.below(bar->count());
      note(QStringLiteral("click tab %1").arg(tab));
      click(bar, Qt::LeftButton, bar->tabRect(tab).center());
    } else {
      // The click on the current tab changes no page; it is there to bring the focus to the bar,
      // so that the key reaches it.
      click(bar, Qt::LeftButton, bar->tabRect(bar->currentIndex()).center());
      const int k = dice.pick(std::vector<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home});
      note(QStringLiteral("tab key %1").arg(QKeySequence(k).toString()));
      key(k);
    }
  }

  void shortcut() {
    // Ctrl+T and Ctrl+N stand twice and so come up twice as often.
    static const std::vector<std::pair<int, int>> keys = {
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_S, Qt::ShiftModifier},
        {Qt::Key_W, Qt::ShiftModifier},
        {Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_F1, 0},
        {Qt::Key_End, 0},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_N, Qt::ControlModifier},
    };
    const auto [k, m] = dice.pick(keys);
    const auto mods = Qt::KeyboardModifiers(m);
    // Otherwise the key goes to whichever window is active, often enough the sample window.
    if (dice.chance(70))
      activate(window.get());
    note(QStringLiteral("%1 in %2")
             .arg(QKeySequence(k | mods).toString(),
                  QApplication::activeWindow() == window.get() ? "main" : "other"));
    // Read before the key is sent, because the key itself may change which window is active.
    const bool inMain = QApplication::activeWindow() == window.get();
    const QString codeBefore = ControlsOf(*window).codeField->text();
    const pigmora::Triple rgbBefore = window->colourState().Rgb;
    const int terminatedBefore = terminated;
    const int quiet = disturbances;
    key(k, mods, k == Qt::Key_S || k == Qt::Key_W ? QString(QChar(k)) : QString());
    // The checks below hold only for a key that went to the main window with nothing else landing
    // meanwhile.
    if (!inMain || disturbances != quiet)
      return;
    if (k == Qt::Key_C && QGuiApplication::clipboard()->text() != codeBefore)
      fail(QStringLiteral("Ctrl+C copied '%1' for %2")
               .arg(Shown(QGuiApplication::clipboard()->text()), codeBefore));
    // Each component is taken from 255: 200, 100, 50 must become 55, 155, 205.
    if (k == Qt::Key_N &&
        window->colourState().Rgb !=
            pigmora::Triple{255 - rgbBefore[0], 255 - rgbBefore[1], 255 - rgbBefore[2]})
      fail(QStringLiteral("Ctrl+N turned %1 into %2")
               .arg(Hex(rgbBefore), ControlsOf(*window).codeField->text()));
    // Exactly one request for each press.
    if (k == Qt::Key_End && mods == Qt::NoModifier && terminated != terminatedBefore + 1)
      fail(QStringLiteral("End did not reach Exit"));
  }

  void pressButton() {
    std::vector<QPushButton *> buttons = {
        ControlsOf(*window).copyButton, ControlsOf(*window).sampleButton,
        ControlsOf(*window).basicColoursButton, ControlsOf(*window).randomButton};
    QPushButton *button = dice.pick(buttons);
    switch (dice.below(4)) {
    case 0:
    case 1:
      note(QStringLiteral("click %1").arg(button->text()));
      click(button);
      break;
    case 2: // the bare access key, from a button or the tab bar
      // The focus is moved off the text fields first, since a bare letter there would be typed and
      // not act as an access key.
      activate(window.get());
      (dice.chance(50) ? static_cast<QWidget *>(ControlsOf(*window).sampleButton)
                       : ControlsOf(*window).modelTabs->tabBar())
          ->setFocus(Qt::TabFocusReason);
      note(QStringLiteral("bare key of %1").arg(button->text()));
      // Relies on each of these buttons having an access key in its text; the first key of the
      // sequence is read without a test for an empty one.
      key(QKeySequence::mnemonic(button->text())[0].key());
      break;
    default: // Alt and the key from anywhere; the press lands a moment later
      note(QStringLiteral("Alt key of %1").arg(button->text()));
      key(QKeySequence::mnemonic(button->text())[0].key(), Qt::AltModifier);
      break;
    }
  }

  void rightClick() {
    if (dice.chance(80)) {
      QWidget *w = dice.pick(std::vector<QWidget *>{
          window.get(), ControlsOf(*window).rowFields[0], ControlsOf(*window).gammaField,
          ControlsOf(*window).codeField, ControlsOf(*window).copyButton,
          ControlsOf(*window).preview, ControlsOf(*window).rowSliders[2],
          ControlsOf(*window).modelTabs});
      note(QStringLiteral("right click"));
      click(w, Qt::RightButton, somewhereIn(w));
    } else {
      note(QStringLiteral("menu key"));
      activate(window.get());
      key(Qt::Key_Menu);
    }
  }

  void useSample() {
    // A hidden sample window is only brought up; using it is left to a later action.
    if (!sample->isVisible()) {
      note(QStringLiteral("show the sample window"));
      activate(window.get());
      key(Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"));
      return;
    }
    activate(sample.get());
    switch (dice.below(5)) {
    case 0: {
      static const std::vector<std::pair<int, int>> keys = {
          {Qt::Key_C, Qt::ControlModifier},
          {Qt::Key_L, 0},
          {Qt::Key_B, 0},
          {Qt::Key_C, 0},
          {Qt::Key_L, Qt::AltModifier},
          {Qt::Key_B, Qt::AltModifier},
          {Qt::Key_Tab, 0},
          {Qt::Key_Space, 0},
          {Qt::Key_Left, 0},
          {Qt::Key_Right, 0},
          {Qt::Key_Up, 0},
          {Qt::Key_Down, 0},
          {Qt::Key_Return, 0},
          {Qt::Key_N, Qt::ControlModifier},
          {Qt::Key_F1, 0},
          {Qt::Key_O, Qt::AltModifier},
          {Qt::Key_End, 0},
          {Qt::Key_X, 0},
      };
      const auto [k, mods] = dice.pick(keys);
      note(QStringLiteral("sample key %1").arg(QKeySequence(k | mods).toString()));
      const int quiet = disturbances;
      key(k, Qt::KeyboardModifiers(mods));
      // The active window is looked at after the key, so the copy is compared only if the sample
      // window still has the keyboard.
      if (k == Qt::Key_C && mods == Qt::ControlModifier && disturbances == quiet &&
          QApplication::activeWindow() == sample.get()) {
        const auto t = sample->textRgb(), b = sample->backRgb();
        // BodyTag takes the text colour first and the background second.
        const QString tag =
            QString::fromStdString(pigmora::BodyTag(t[0], t[1], t[2], b[0], b[1], b[2]));
        if (QGuiApplication::clipboard()->text() != tag)
          fail(QStringLiteral("the sample copied '%1'")
                   .arg(Shown(QGuiApplication::clipboard()->text())));
      }
      break;
    }
    case 1: {
      const int item = dice.below(2);
      note(QStringLiteral("sample target %1").arg(item));
      click(ControlsOf(*sample).targetButtons[size_t(item)]);
      break;
    }
    case 2:
      note(QStringLiteral("sample copy button"));
      click(ControlsOf(*sample).copyButton);
      break;
    case 3: {
      QWidget *w = dice.pick(std::vector<QWidget *>{ControlsOf(*sample).backdrop,
                                                    ControlsOf(*sample).sampleLines[3],
                                                    ControlsOf(*sample).targetGroup});
      note(QStringLiteral("press in the sample"));
      click(w, dice.chance(70) ? Qt::LeftButton : Qt::RightButton, somewhereIn(w));
      break;
    }
    default:
      note(QStringLiteral("close the sample"));
      click(ControlsOf(*sample).closeButton);
      break;
    }
  }

  void randomKey() {
    static const std::vector<int> keys = {
        Qt::Key_A,         Qt::Key_C,      Qt::Key_G,      Qt::Key_R,      Qt::Key_S,
        Qt::Key_T,         Qt::Key_W,      Qt::Key_X,      Qt::Key_0,      Qt::Key_5,
        Qt::Key_Space,     Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape, Qt::Key_Tab,
        Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Home,   Qt::Key_End,
        Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,
        Qt::Key_PageDown,  Qt::Key_F1,     Qt::Key_F2,     Qt::Key_F10,    Qt::Key_Menu,
        Qt::Key_Clear,     Qt::Key_Dollar, Qt::Key_Plus,   Qt::Key_Minus,  Qt::Key_Period,
    };
    static const std::vector<int> modifiers = {
        Qt::NoModifier,     Qt::NoModifier,
        Qt::ShiftModifier,  Qt::ControlModifier,
        Qt::AltModifier,    Qt::ControlModifier | Qt::ShiftModifier,
        Qt::KeypadModifier, Qt::AltModifier | Qt::ShiftModifier,
    };
    const int k = dice.pick(keys);
    const auto mods = Qt::KeyboardModifiers(dice.pick(modifiers));
    QString text;
    // Only keys in the printable ASCII range get a text, and none with Ctrl or Alt. Key_A gives a,
    // or A with Shift; keys such as Escape have codes far above the range and send no text.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && k >= 0x20 && k < 0x7F)
      text = mods & Qt::ShiftModifier ? QString(QChar(k)) : QString(QChar(k)).toLower();
    note(QStringLiteral("key %1").arg(QKeySequence(k | mods).toString()));
    key(k, mods, text);
  }

  void activateWindow() {
    // A hidden sample window cannot be activated, so the choice then falls on the main one without
    // a draw.
    const bool main = !sample->isVisible() || dice.chance(60);
    note(QStringLiteral("activate the %1 window").arg(main ? "main" : "sample"));
    activate(main ? static_cast<QWidget *>(window.get()) : sample.get());
  }

  void runAction(const Weighted &a) {
    ++tally[a.name];
    (this->*a.action)();
  }

private slots:
  void initTestCase() {
    // From here on QuietHandler may rely on the stored handler.
    testlibHandler = qInstallMessageHandler(QuietHandler);
    seed = EnvNumber("PIGMORA_SOAK_SEED", kDefaultSeed);
    dice = Dice(seed);
    // Printed at the start, so a run that aborts can be replayed too.
    qInfo("soak: seed %u (PIGMORA_SOAK_SEED), %u actions (PIGMORA_SOAK_ACTIONS)", seed,
          EnvNumber("PIGMORA_SOAK_ACTIONS", kDefaultActions));
  }

  void randomUse() {
    const int actions = int(EnvNumber("PIGMORA_SOAK_ACTIONS", kDefaultActions));
    // Created as the program creates them, any command-line argument included.
    window =
        std::make_unique<MainWindow>(dice.below(2) ? MainWindow::StartGamma::TwoPointTwo
                                                   : MainWindow::StartGamma::OnePointEight);
    sample = std::make_unique<SampleWindow>(*window);
    window->setSampleWindow(sample.get());
    // The request is only counted and nothing is closed.
    connect(window.get(), &MainWindow::endRequested, this, [this] { ++terminated; });
    activate(window.get());
    QVERIFY(QApplication::activeWindow() == window.get());

    // Connected before the first action, so a click counts as a disturbance however it comes
    // about, by mouse, key or delayed access key.
    for (QWidget *top :
         {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(sample.get())})
      for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this] { ++disturbances; });

    answerer = new QTimer(this);
    // Short enough that a modal window holds up its action only briefly. The timer also fires
    // inside that window's own loop, which is what makes answering possible.
    answerer->setInterval(2);
    connect(answerer, &QTimer::timeout, this, &SoakTest::poll);
    answerer->start();

    // The weights add up to 126, so typing comes up in 30 of 126 draws, about a quarter.
    const std::vector<Weighted> table = {
        {30, "type", &SoakTest::typeIntoField},     {10, "edit keys", &SoakTest::editKeys},
        {4, "paste", &SoakTest::pasteIntoField},    {4, "compose", &SoakTest::composeText},
        {12, "focus", &SoakTest::moveFocus},        {8, "arrow click", &SoakTest::clickArrow},
        {6, "arrow keys", &SoakTest::arrowKeys},    {8, "slider keys", &SoakTest::sliderKeys},
        {4, "slider drag", &SoakTest::sliderDrag},  {2, "wheel", &SoakTest::wheel},
        {6, "tab", &SoakTest::switchTab},           {8, "shortcut", &SoakTest::shortcut},
        {5, "button", &SoakTest::pressButton},      {2, "right click", &SoakTest::rightClick},
        {8, "sample", &SoakTest::useSample},        {6, "random key", &SoakTest::randomKey},
        {3, "activate", &SoakTest::activateWindow},
    };
    int total = 0;
    for (const Weighted &w : table)
      total += w.weight;

    // Created after the slow start of the windows. As a local it is stopped and joined on every
    // way out, a failed check included.
    Watchdog watchdog(seed);
    const auto started = std::chrono::steady_clock::now();
    for (actionIndex = 1; actionIndex <= actions; ++actionIndex) {
      // Held arrows take real time; a few per run are enough.
      if (dice.below(2000) == 0) {
        watchdog.action(actionIndex, QStringLiteral("hold arrow"));
        holdArrow();
      } else {
        int roll = dice.below(total);
        const Weighted *chosen = &table.front();
        for (const Weighted &w : table) {
          // Walks down the table, taking off each weight passed. A roll of 35 is not below 30,
          // becomes 5, and 5 is below 10, so it chooses the edit keys.
          if (roll < w.weight) {
            chosen = &w;
            break;
          }
          roll -= w.weight;
        }
        watchdog.action(actionIndex, QString::fromLatin1(chosen->name));
        runAction(*chosen);
      }
      // Must come before the checks, since an error box or a delayed click may still be waiting in
      // the queue.
      settle();
      // Errors noted by the actions and answers go first; the invariants are looked at only when
      // there are none.
      if (!firstError.isEmpty())
        QFAIL(qPrintable(report(firstError)));
      const QString error = broken(actionIndex % kGrabEvery == 0);
      if (!error.isEmpty())
        QFAIL(qPrintable(report(error)));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    QStringList counts;
    for (const auto &[name, count] : tally)
      counts << QStringLiteral("%1 %2").arg(name).arg(count);
    qInfo("soak: %d actions in %.1f s; %s; End pressed %d times", actions, seconds,
          qPrintable(counts.join(QStringLiteral(", "))), terminated);
  }

  void cleanupTestCase() {
    // Stopped before the windows go, because an answer reads the main window's controls. It is
    // null if randomUse returned before making it.
    if (answerer)
      answerer->stop();
    // The reverse of the order in which they were made.
    sample.reset();
    window.reset();
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
