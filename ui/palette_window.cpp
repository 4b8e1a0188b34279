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

// The keyword of each swatch's colour, by index, for screen readers.
constexpr const char *kColourNames[16] = {
    "black", "navy", "maroon", "purple",  "green", "teal", "olive",  "silver",
    "gray",  "blue", "red",    "fuchsia", "lime",  "aqua", "yellow", "white"};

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
  for (int i = 0; i < 8; ++i) {
    // Bit 1 is red, bit 2 green and bit 0 blue; dark colours at half, bright at full.
    const auto component = [i](int bit, int level) { return (i >> bit & 1) ? level : 0; };
    BasicRed[i] = component(1, 128);
    BasicGreen[i] = component(2, 128);
    BasicBlue[i] = component(0, 128);
    BasicRed[8 + i] = component(1, 255);
    BasicGreen[8 + i] = component(2, 255);
    BasicBlue[8 + i] = component(0, 255);
  }
  BasicRed[7] = BasicGreen[7] = BasicBlue[7] = 192; // silver
  BasicRed[8] = BasicGreen[8] = BasicBlue[8] = 128; // gray
  for (int i = 0; i < 16; ++i) {
    const QColor colour(BasicRed[i], BasicGreen[i], BasicBlue[i]);
    QPalette palette = Swatches[i]->palette();
    palette.setColor(QPalette::Window, colour);
    Swatches[i]->setPalette(palette);
    Swatches[i]->setAccessibleName(QString::fromLatin1(kColourNames[i]));
    Swatches[i]->setAccessibleDescription(
        tr("%1, key %2").arg(colour.name().toUpper(), QString::number(i, 16).toUpper()));
  }

  move(mainWindow->frameGeometry().topLeft());
  // Frameless, so the client origin is the window's place even before it is shown.
  QCursor::setPos(pos() + QPoint(width() / 2, height() / 2));
}

void TForm3::SelectBasicColour(int index) {
  const int r = BasicRed[index], g = BasicGreen[index], b = BasicBlue[index];
  Form1->SetRgbComponent(0, r);
  Form1->SetRgbComponent(1, g);
  Form1->SetRgbComponent(2, b);
  Form1->SetColour(r, g, b);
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
