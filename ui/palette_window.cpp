#include "palette_window.h"

#include "look.h"
#include "main_window.h"
#include "window_mouse.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The sixteen basic colours, by swatch index. The key that chooses one is its index as a
// hexadecimal digit; the keyword is what a screen reader says of the swatch.
struct BasicColour {
  char key;
  const char *keyword;
  int red, green, blue;
};

constexpr BasicColour kBasicColours[16] = {
    {'0', "black", 0, 0, 0},      {'1', "navy", 0, 0, 128},
    {'2', "maroon", 128, 0, 0},   {'3', "purple", 128, 0, 128},
    {'4', "green", 0, 128, 0},    {'5', "teal", 0, 128, 128},
    {'6', "olive", 128, 128, 0},  {'7', "silver", 192, 192, 192},
    {'8', "gray", 128, 128, 128}, {'9', "blue", 0, 0, 255},
    {'A', "red", 255, 0, 0},      {'B', "fuchsia", 255, 0, 255},
    {'C', "lime", 0, 255, 0},     {'D', "aqua", 0, 255, 255},
    {'E', "yellow", 255, 255, 0}, {'F', "white", 255, 255, 255},
};

constexpr int kSwatchSize = 40;
constexpr int kSwatchPitch = 48;

} // namespace

int BasicColourIndexOfKey(int key, quint32 x11Keycode) {
  // The keypad's digits with Num Lock off arrive as navigation keys, which choose nothing.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return key - Qt::Key_0;
  if (key >= Qt::Key_A && key <= Qt::Key_F)
    return 10 + key - Qt::Key_A;
  // The main keyboard's top row holds 1..9 and 0 at X keycodes 10..19 on every layout.
  constexpr quint32 kTopRowOne = 10, kTopRowZero = 19;
  if (x11Keycode >= kTopRowOne && x11Keycode <= kTopRowZero)
    return x11Keycode == kTopRowZero ? 0 : int(x11Keycode - kTopRowOne) + 1;
  return -1;
}

TForm3::TForm3(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(184, 184);
  setModal(true);
  setFont(ProportionalGothicFont(12));
  setFocusPolicy(Qt::StrongFocus);

  for (int i = 0; i < 16; ++i) {
    auto *swatch = new QFrame(this);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Raised);
    swatch->setLineWidth(2);
    swatch->setGeometry((i % 4) * kSwatchPitch, (i / 4) * kSwatchPitch, kSwatchSize,
                        kSwatchSize);
    swatch->setAutoFillBackground(true);
    swatch->setProperty("tag", i);
    swatch->setFocusPolicy(Qt::NoFocus);
    swatch->installEventFilter(this);
    Swatches[i] = swatch;
  }

  PopupMenu1 = new QMenu(this);
  N1 = PopupMenu1->addAction(QStringLiteral("&Close"));
  N1->setShortcut(QKeySequence(Qt::Key_End));
  N2 = new QAction(this); // no menu entry: only its key
  N2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
  addActions({N1, N2});
  connect(N1, &QAction::triggered, this, &TForm3::N1Click);
  connect(N2, &QAction::triggered, this, &TForm3::N1Click);
  RightPressOpensMenu::install(this);

  FormCreate(mainWindow);
}

void TForm3::FormCreate(QWidget *mainWindow) {
  for (int i = 0; i < 16; ++i) {
    const BasicColour &basic = kBasicColours[i];
    BasicRed[i] = basic.red;
    BasicGreen[i] = basic.green;
    BasicBlue[i] = basic.blue;
    const QColor colour(basic.red, basic.green, basic.blue);
    QPalette palette = Swatches[i]->palette();
    palette.setColor(QPalette::Window, colour);
    Swatches[i]->setPalette(palette);
    Swatches[i]->setAccessibleName(QString::fromLatin1(basic.keyword));
    Swatches[i]->setAccessibleDescription(
        tr("%1, key %2").arg(colour.name().toUpper(), QChar::fromLatin1(basic.key)));
  }

  move(mainWindow->frameGeometry().topLeft());
  // Frameless, so the client origin is the window's place even before it is shown.
  QCursor::setPos(pos() + QPoint(width() / 2, height() / 2));
}

void TForm3::SelectBasicColour(int index) {
  Form1->ChooseColour(BasicRed[index], BasicGreen[index], BasicBlue[index]);
  accept();
}

void TForm3::N1Click() { reject(); }

void TForm3::Panel2Click(int tag) { SelectBasicColour(tag & 0xF); }

void TForm3::FormKeyUp(const QKeyEvent *event) {
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  const int index = BasicColourIndexOfKey(event->key(), x11 ? event->nativeScanCode() : 0);
  if (index >= 0)
    SelectBasicColour(index);
}

void TForm3::keyPressEvent(QKeyEvent *event) {
  // Esc and Return would close a dialog; here only End and Ctrl+End do.
  event->accept();
}

void TForm3::keyReleaseEvent(QKeyEvent *event) {
  if (!event->isAutoRepeat())
    FormKeyUp(event);
}

void TForm3::contextMenuEvent(QContextMenuEvent *event) {
  PopupMenu1->exec(event->globalPos());
}

bool TForm3::eventFilter(QObject *watched, QEvent *event) {
  // The swatch keeps a left press so that its release comes back to it; a right press
  // goes on to the window's menu.
  if (event->type() == QEvent::MouseButtonPress)
    return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    auto *swatch = static_cast<QWidget *>(watched);
    if (mouse->button() == Qt::LeftButton &&
        swatch->rect().contains(mouse->position().toPoint()))
      Panel2Click(swatch->property("tag").toInt());
    return true;
  }
  return false;
}
