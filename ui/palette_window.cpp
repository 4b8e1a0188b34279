#include "ui/palette_window.h"

#include "ui/look/fonts.h"
#include "ui/window/menu_requests.h"
#include "ui/window/window_placement.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <utility>

namespace {

// The sixteen basic colours, by swatch index. The key that chooses one is its index as a
// hexadecimal digit; the keyword, through tr, is what a screen reader says of the swatch.
struct BasicColour {
  char key;
  const char *keyword;
  int red, green, blue;
};

constexpr BasicColour kBasicColours[16] = {
    {'0', QT_TRANSLATE_NOOP("PaletteWindow", "black"), 0, 0, 0},
    {'1', QT_TRANSLATE_NOOP("PaletteWindow", "navy"), 0, 0, 128},
    {'2', QT_TRANSLATE_NOOP("PaletteWindow", "maroon"), 128, 0, 0},
    {'3', QT_TRANSLATE_NOOP("PaletteWindow", "purple"), 128, 0, 128},
    {'4', QT_TRANSLATE_NOOP("PaletteWindow", "green"), 0, 128, 0},
    {'5', QT_TRANSLATE_NOOP("PaletteWindow", "teal"), 0, 128, 128},
    {'6', QT_TRANSLATE_NOOP("PaletteWindow", "olive"), 128, 128, 0},
    {'7', QT_TRANSLATE_NOOP("PaletteWindow", "silver"), 192, 192, 192},
    {'8', QT_TRANSLATE_NOOP("PaletteWindow", "gray"), 128, 128, 128},
    {'9', QT_TRANSLATE_NOOP("PaletteWindow", "blue"), 0, 0, 255},
    {'A', QT_TRANSLATE_NOOP("PaletteWindow", "red"), 255, 0, 0},
    {'B', QT_TRANSLATE_NOOP("PaletteWindow", "fuchsia"), 255, 0, 255},
    {'C', QT_TRANSLATE_NOOP("PaletteWindow", "lime"), 0, 255, 0},
    {'D', QT_TRANSLATE_NOOP("PaletteWindow", "aqua"), 0, 255, 255},
    {'E', QT_TRANSLATE_NOOP("PaletteWindow", "yellow"), 255, 255, 0},
    {'F', QT_TRANSLATE_NOOP("PaletteWindow", "white"), 255, 255, 255},
};

constexpr int kSwatchSize = 40;
constexpr int kSwatchPitch = 48;

// Reports a left click on one swatch. The swatch keeps a left press so that its release
// comes back to it; a right press goes on to the window's menu.
class SwatchClicks : public QObject {
public:
  SwatchClicks(QWidget *swatch, std::function<void()> clicked)
      : QObject(swatch), clicked_(std::move(clicked)) {
    swatch->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonPress)
      return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      const auto *swatch = static_cast<QWidget *>(watched);
      if (mouse->button() == Qt::LeftButton &&
          swatch->rect().contains(mouse->position().toPoint()))
        clicked_();
      return true;
    }
    return false;
  }

private:
  std::function<void()> clicked_;
};

} // namespace

int basicColourIndexOfKey(int key, quint32 x11Keycode) {
  // The keypad's digits with Num Lock off arrive as navigation keys, which choose nothing.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return key - Qt::Key_0;
  if (key >= Qt::Key_A && key <= Qt::Key_F)
    return 10 + key - Qt::Key_A;
  // The main keyboard's top row holds 1..9 and 0 at X keycodes 10..19 on every layout.
  constexpr quint32 kTopRowOne = 10, kTopRowZero = 19;
  if (x11Keycode >= kTopRowOne && x11Keycode <= kTopRowZero)
    return x11Keycode == kTopRowZero ? 0 : int(x11Keycode - kTopRowOne) + 1;
  // On a layout without Latin letters (Cyrillic, Greek) the keys where A..F stand on a US
  // keyboard choose A..F. A Latin letter counts by what it types: on Colemak or Dvorak the
  // key that types "s" is no D.
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return -1;
  constexpr quint32 kLetterKeycodes[6] = {38, 56, 54, 40, 26, 41}; // A B C D E F
  for (int i = 0; i < 6; ++i)
    if (x11Keycode == kLetterKeycodes[i])
      return 10 + i;
  return -1;
}

PaletteWindow::PaletteWindow(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(184, 184);
  setModal(true);
  setFont(proportionalGothicFont(12));
  setFocusPolicy(Qt::StrongFocus);

  for (int i = 0; i < 16; ++i) {
    auto *swatch = new QFrame(this);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Raised);
    swatch->setLineWidth(2);
    swatch->setGeometry((i % 4) * kSwatchPitch, (i / 4) * kSwatchPitch, kSwatchSize,
                        kSwatchSize);
    swatch->setAutoFillBackground(true);
    swatch->setFocusPolicy(Qt::NoFocus);
    swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
    new SwatchClicks(swatch, [this, i] { chooseBasicColour(i); });
    swatches[i] = swatch;
  }

  closeMenu = new QMenu(this);
  closeAction = closeMenu->addAction(tr("&Close"));
  closeAction->setShortcut(QKeySequence(Qt::Key_End));
  closeKeyAction = new QAction(this); // no menu entry: only its key
  closeMenu->setObjectName(QStringLiteral("closeMenu"));
  closeAction->setObjectName(QStringLiteral("closeAction"));
  closeKeyAction->setObjectName(QStringLiteral("closeKeyAction"));
  closeKeyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
  addActions({closeAction, closeKeyAction});
  connect(closeAction, &QAction::triggered, this, &PaletteWindow::closeWithoutChoosing);
  connect(closeKeyAction, &QAction::triggered, this, &PaletteWindow::closeWithoutChoosing);
  MenuRequests::install(this);

  paintAndPlace(mainWindow);
}

void PaletteWindow::paintAndPlace(QWidget *mainWindow) {
  for (int i = 0; i < 16; ++i) {
    const BasicColour &basic = kBasicColours[i];
    const QColor colour = basicColour(i);
    QPalette palette = swatches[i]->palette();
    palette.setColor(QPalette::Window, colour);
    swatches[i]->setPalette(palette);
    swatches[i]->setAccessibleName(tr(basic.keyword));
    swatches[i]->setAccessibleDescription(
        tr("%1, key %2").arg(colour.name().toUpper(), QChar::fromLatin1(basic.key)));
  }

  move(mainWindow->frameGeometry().topLeft());
  placePointerOn(this, QPoint(width() / 2, height() / 2));
}

QColor PaletteWindow::basicColour(int index) {
  const BasicColour &basic = kBasicColours[index];
  return QColor(basic.red, basic.green, basic.blue);
}

void PaletteWindow::chooseBasicColour(int index) {
  const BasicColour &basic = kBasicColours[index];
  emit basicColourChosen(basic.red, basic.green, basic.blue);
  accept();
}

void PaletteWindow::closeWithoutChoosing() { reject(); }

void PaletteWindow::chooseByReleasedKey(const QKeyEvent *event) {
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  const int index = basicColourIndexOfKey(event->key(), x11 ? event->nativeScanCode() : 0);
  if (index >= 0)
    chooseBasicColour(index);
}

void PaletteWindow::keyPressEvent(QKeyEvent *event) {
  // Esc and Return would close a dialog; here only End and Ctrl+End do.
  event->accept();
}

void PaletteWindow::keyReleaseEvent(QKeyEvent *event) {
  if (!event->isAutoRepeat())
    chooseByReleasedKey(event);
}

void PaletteWindow::contextMenuEvent(QContextMenuEvent *event) {
  closeMenu->exec(event->globalPos());
}
