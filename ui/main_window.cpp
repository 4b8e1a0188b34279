#include "main_window.h"

#include "about.h"
#include "access_keys.h"
#include "edit_field.h"
#include "hints.h"
#include "hue_strip.h"
#include "look.h"
#include "palette_window.h"
#include "parse_integer.h"
#include "preview.h"
#include "preview_panel.h"
#include "sample_window.h"
#include "screen_picker.h"
#include "spin_arrows.h"
#include "tab_frame.h"
#include "window_mouse.h"
#include "window_placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using pigmora::ColourModel;

TForm1 *Form1 = nullptr;

// What each tab shows in the three rows. A hue tab's first row runs over 0..359 with the hue
// strip above it; every other row runs over 0..255.
struct ModelTab {
  const char *caption;
  std::array<const char *, 3> rowCaptions;
  std::array<const char *, 3> hints;
  bool hue;
};

namespace {

constexpr QSize kClientSize{348, 232};
constexpr int kTimerInterval = 2500;
constexpr std::uint32_t kRandomSeed = 0x5EED;

// Indexed by ColourModel.
const ModelTab kModelTabs[pigmora::kModelCount] = {
    {"HSV", {"H", "S", "V"}, {"色相", "彩度", "明度"}, true},
    {"RGB", {"R", "G", "B"}, {"赤", "緑", "青"}, false},
    {"HSL", {"H", "S", "L"}, {"色相", "彩度", "輝度"}, true},
    {"CMY", {"C", "M", "Y"}, {"シアン", "マゼンタ", "黄色"}, false},
    {"YCC", {"Y", "Cr", "Cb"}, {"明度", "赤色差", "青色差"}, false},
};

constexpr int kHueMaximum = 359;
constexpr int kComponentMaximum = 255;

const char *const kGammaHint = "γ補正値";
const char *const kCopyHint = "クリップボードへコピー";

QString Utf8(const char *text) { return QString::fromUtf8(text); }

// The context menu, in order; a null caption is a separator.
struct MenuItem {
  QAction *TForm1::*action;
  const char *caption;
  QKeyCombination shortcut;
  void (TForm1::*handler)();
};

const MenuItem kMenuItems[] = {
    {&TForm1::Copy1, "&Copy", Qt::CTRL | Qt::Key_C, &TForm1::Button1Click},
    {&TForm1::StayOT, "On &Top", Qt::CTRL | Qt::Key_T, &TForm1::StayOTClick},
    {&TForm1::Sample1, "&Sample", Qt::SHIFT | Qt::Key_S, &TForm1::Button2Click},
    {nullptr, nullptr, {}, nullptr}, // N2
    {&TForm1::W3Colour1, "&W3 Colour", Qt::SHIFT | Qt::Key_W, &TForm1::Button3Click},
    {&TForm1::Negative1, "Ne&gative", Qt::CTRL | Qt::Key_N, &TForm1::Negative1Click},
    {&TForm1::Randome1, "&Randome", Qt::CTRL | Qt::Key_R, &TForm1::Button4Click},
    {&TForm1::Pick1, "&Pick", Qt::CTRL | Qt::Key_P, &TForm1::Pick1Click},
    {nullptr, nullptr, {}, nullptr}, // N1
    {&TForm1::About1, "&About", QKeyCombination(Qt::Key_F1), &TForm1::About1Click},
    {&TForm1::Exit1, "E&xit", QKeyCombination(Qt::Key_End), &TForm1::Exit1Click},
};

QSlider *MakeSlider(QWidget *parent, QRect place, int maximum, int tickInterval) {
  auto *slider = new QSlider(Qt::Horizontal, parent);
  slider->setGeometry(place);
  slider->setRange(0, maximum);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(tickInterval);
  slider->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
  return slider;
}

QLabel *MakeLabel(QWidget *parent, QRect place, const QString &caption) {
  auto *label = new QLabel(caption, parent);
  label->setGeometry(place);
  return label;
}

QPushButton *MakeButton(QWidget *parent, QRect place, const QString &caption) {
  auto *button = new QPushButton(caption, parent);
  button->setGeometry(place);
  button->setAutoDefault(true); // Return presses the focused button
  return button;
}

// A caption sizes its label to the text and stays above the slider it overlaps, so that
// "Cr" and "Cb" read whole.
void SetRowCaption(QLabel *label, const char *caption) {
  label->setText(QString::fromLatin1(caption));
  label->adjustSize();
  label->raise();
}

} // namespace

TForm1::TForm1(int argumentCount, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      // Ends every event loop at once: unlike quit(), no other window (a tooltip, an open
      // box) is asked first, so no close request can come to nothing.
      Terminate([] { QCoreApplication::exit(0); }), Random(kRandomSeed) {
  Form1 = this;
  setWindowTitle(QStringLiteral("Pigmora."));
  setFixedSize(kClientSize);
  setFont(GothicFont(16, true));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  ShowHintsWhileProgramActive(this);
  RequestFrameMargins(this); // answered while the controls are built
  CreateControls();
  CreateCommands();
  FormCreate(argumentCount);
}

TForm1::~TForm1() {
  if (Form1 == this)
    Form1 = nullptr;
}

void TForm1::CreateControls() {
  QStringList captions;
  for (const ModelTab &tab : kModelTabs)
    captions << QString::fromLatin1(tab.caption);
  TabControl1 = new TabFrame(captions, this);
  TabControl1->setGeometry(0, 0, 344, 136);

  Image1 = new HueStrip(TabControl1);
  Image1->setGeometry(22, 33, 256, 6);
  SetHint(Image1, Utf8("色相指標"));

  for (int k = 0; k < 3; ++k) {
    const int y = 40 + 28 * k;
    RowLabels[k] = MakeLabel(TabControl1, {2, y + 4, 9, 16}, {});
    RowSliders[k] = MakeSlider(TabControl1, {10, y, 276, 32}, kComponentMaximum, 8);
    RowFields[k] = new EditField(3, TabControl1);
    RowFields[k]->setGeometry(284, y, 40, 24);
    RowFields[k]->setText(QStringLiteral("0"));
    RowSpins[k] = new SpinArrows(RowFields[k], 0, kComponentMaximum, TabControl1);
    RowSpins[k]->setGeometry(324, y, 14, 24);
  }
  // Presses on a caption reach the slider's thumb beneath; a hover shows the caption's hint.
  for (QLabel *caption : RowLabels)
    LetPressesThrough(caption);
  ShowModelTab(kModelTabs[static_cast<int>(ColourModel::HSV)]);

  const QString gammaHint = Utf8(kGammaHint);
  Label7 = MakeLabel(this, {2, 138, 17, 16}, Utf8("γ"));
  TrackBar7 = MakeSlider(this, {16, 138, 176, 32}, pigmora::kGammaMax, 1);
  TrackBar7->setMinimum(pigmora::kGammaMin);
  TrackBar7->setValue(18);
  Edit8 = new EditField(2, this);
  Edit8->setGeometry(188, 138, 36, 24);
  Edit8->setText(QStringLiteral("18"));
  UpDown7 = new SpinArrows(Edit8, pigmora::kGammaMin, pigmora::kGammaMax, this);
  UpDown7->setGeometry(224, 138, 13, 24);
  Label8 = MakeLabel(this, {240, 144, 44, 16}, Utf8("×0.1"));
  for (QWidget *w : {static_cast<QWidget *>(Label7), static_cast<QWidget *>(TrackBar7),
                     static_cast<QWidget *>(Edit8), static_cast<QWidget *>(UpDown7),
                     static_cast<QWidget *>(Label8)})
    SetHint(w, gammaHint);

  const QString copyHint = Utf8(kCopyHint);
  Button3 = MakeButton(this, {296, 138, 52, 22}, QStringLiteral("&W3C"));
  SetHint(Button3, copyHint);
  Button4 = MakeButton(this, {296, 162, 52, 22}, QStringLiteral("&Rnd."));
  SetHint(Button4, copyHint);

  Panel1 = new PreviewPanel(this);
  Panel1->setGeometry(0, 172, 208, 60);
  SetHint(Panel1, Utf8("表示例"));

  Edit7 = new EditField(8, this);
  Edit7->setGeometry(212, 172, 80, 23);
  Edit7->setText(QStringLiteral("#000000"));
  Edit7->setReadOnly(true);
  Edit7->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
  Edit7->setAttribute(Qt::WA_InputMethodEnabled, false);
  SetHint(Edit7, Utf8("HTML での記述"));

  Button1 = MakeButton(this, {296, 188, 52, 44}, QStringLiteral("&Copy"));
  SetHint(Button1, copyHint);
  Button2 = MakeButton(this, {212, 200, 80, 32}, QStringLiteral("&Sample."));

  QWidget::setTabOrder(TabControl1->tabBar(), RowFields[0]);
  QWidget::setTabOrder(RowFields[0], RowFields[1]);
  QWidget::setTabOrder(RowFields[1], RowFields[2]);
  QWidget::setTabOrder(RowFields[2], Edit8);
  QWidget::setTabOrder(Edit8, Button2);
  QWidget::setTabOrder(Button2, Button3);
  QWidget::setTabOrder(Button3, Button4);
  QWidget::setTabOrder(Button4, Button1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerInterval);

  for (int k = 0; k < 3; ++k) {
    connect(RowSliders[k], &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(RowFields[k], &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(RowSpins[k], &SpinArrows::clicked, this, &TForm1::UpDown1Click);
  }
  connect(RowFields[0], &EditField::left, this, &TForm1::Edit1Exit);
  connect(RowFields[1], &EditField::left, this, [this] { Edit2Exit(RowFields[1]); });
  connect(RowFields[2], &EditField::left, this, [this] { Edit2Exit(RowFields[2]); });
  connect(TrackBar7, &QSlider::valueChanged, this, &TForm1::TrackBar7Change);
  connect(Edit8, &QLineEdit::textChanged, this, &TForm1::Edit8Change);
  connect(UpDown7, &SpinArrows::clicked, this, &TForm1::UpDown7Click);
  connect(Edit8, &EditField::left, this, &TForm1::Edit8Exit);
  connect(Edit7, &EditField::left, this, &TForm1::Edit7Exit);
  connect(TabControl1->tabBar(), &QTabBar::currentChanged, this, &TForm1::TabControl1Change);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::CreateCommands() {
  PopupMenu1 = new QMenu(this);
  QSet<QKeyCombination> keys;
  for (const MenuItem &item : kMenuItems) {
    if (!item.action) {
      PopupMenu1->addSeparator();
      continue;
    }
    QAction *action = PopupMenu1->addAction(QString::fromLatin1(item.caption));
    action->setShortcut(QKeySequence(item.shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, item.handler);
    this->*item.action = action;
    keys.insert(item.shortcut);
  }
  commandKeys_ = new CommandKeys(keys, this);
  commandKeys_->watch(this);
  RightPressOpensMenu::install(this);
  // Every control shows the window's menu, the fields too.
  for (QWidget *child : findChildren<QWidget *>())
    child->setContextMenuPolicy(Qt::NoContextMenu);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::FormCreate(int argumentCount) {
  AboutText = QStringLiteral("Pigmora.\n  version " PIGMORA_VERSION "\n" PIGMORA_ABOUT_CREDIT
                             "\n" PIGMORA_ABOUT_WEB "\n" PIGMORA_ABOUT_EMAIL);
  SampleReady = false;
  OnTop = true;
  PlaceAtBottomRight();
  Colour.ActiveModel = ColourModel::HSV;
  if (argumentCount > 0)
    TrackBar7->setValue(pigmora::kGammaMax);
  Colour.Rgb = {0, 0, 0};
  Colour.DeriveAll();
  Updating = false;
  const pigmora::Triple hsv = Colour.TripleOf(ColourModel::HSV);
  ShowTriple(hsv[0], hsv[1], hsv[2]);
  TabControl1->setFocus();
  CentreCursorOnHueStrip();
  QCoreApplication::processEvents();
  show();
  RaiseToTop();
  Timer1->start();
}

void TForm1::PlaceAtBottomRight() {
  FrameMargins = PredictFrameMargins(this);
  const QMargins &frame = FrameMargins;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int outerWidth = width() + frame.left() + frame.right();
  const int outerHeight = height() + frame.top() + frame.bottom();
  // On a screen too small for the place, the title bar stays on it to be seen and dragged.
  const QPoint place(std::max(0, screen.width() - outerWidth - 16),
                     std::max(0, screen.height() - outerHeight - 32));
  // The native window exists already: give it its client position, which the window
  // manager keeps as it is (static gravity), so the frame lands on the place.
  const QPoint client = place + QPoint(frame.left(), frame.top());
  setGeometry(QRect(client, size()));
  if (QWindow *handle = windowHandle())
    handle->setPosition(client);
}

int TForm1::gamma() const { return TrackBar7->value(); }

void TForm1::ShowTriple(int a, int b, int c) {
  const int values[3] = {a, b, c};
  Updating = true;
  for (int k = 0; k < 3; ++k)
    RowSliders[k]->setValue(values[k]);
  for (int k = 0; k < 3; ++k)
    RowSpins[k]->setPosition(values[k]);
  for (int k = 0; k < 3; ++k)
    RowFields[k]->setTextIfChanged(QString::number(values[k]));
  Updating = false;
  RefreshPreview();
}

void TForm1::RefreshPreview() {
  ShowCode();
  const auto [r, g, b] = Colour.Rgb;
  Panel1->setColour(PaintedColour(r, g, b, TrackBar7->value()));
  if (SampleReady && Form2)
    Form2->ApplySampleColour(r, g, b, TrackBar7->value());
}

void TForm1::SetColour(int r, int g, int b) {
  Colour.Rgb = {r, g, b};
  Colour.DeriveAll();
  const pigmora::Triple t = Colour.TripleOf(Colour.ActiveModel);
  ShowTriple(t[0], t[1], t[2]);
}

void TForm1::ApplyControls() {
  Colour.ApplyTriple(Colour.ActiveModel, RowSpins[0]->position(), RowSpins[1]->position(),
                     RowSpins[2]->position());
  emit controlsApplied();
  RefreshPreview();
}

void TForm1::CentreCursorOnHueStrip() {
  const QPoint centre = Image1->geometry().center() + QPoint(1, 1); // (150, 36)
  const QPoint client = TabControl1->mapTo(this, centre);
  // Until the window manager has framed the window, its client origin is only predicted.
  QCursor::setPos(isVisible() ? mapToGlobal(client) : geometry().topLeft() + client);
}

void TForm1::TrackBar1Change() {
  if (Updating)
    return;
  // The spins rewrite their fields, whose change handler applies the same three values once
  // more: two ApplyControls for one slider step, which is harmless and keeps each handler
  // simple.
  for (int k = 0; k < 3; ++k)
    RowSpins[k]->setPosition(RowSliders[k]->value());
  ApplyControls();
}

void TForm1::Edit1Change() {
  if (Updating)
    return;
  for (int k = 0; k < 3; ++k)
    RowSliders[k]->setValue(RowSpins[k]->position());
  ApplyControls();
}

// No Updating test: only the user's arrows and Up/Down keys step a spin, never a write of
// the program's own.
void TForm1::UpDown1Click() {
  for (int k = 0; k < 3; ++k)
    RowSliders[k]->setValue(RowSpins[k]->position());
  ApplyControls();
}

void TForm1::Edit1Exit() { LeaveNumberField(RowFields[0], RowSpins[0]->maximum()); }

void TForm1::Edit2Exit(EditField *field) { LeaveNumberField(field, kComponentMaximum); }

void TForm1::TrackBar7Change() {
  UpDown7->setPosition(TrackBar7->value());
  RefreshPreview();
}

void TForm1::Edit8Change() {
  TrackBar7->setValue(UpDown7->position());
  RefreshPreview();
}

void TForm1::UpDown7Click() {
  TrackBar7->setValue(UpDown7->position());
  RefreshPreview();
}

void TForm1::Edit8Exit() { LeaveNumberField(Edit8, UpDown7->maximum()); }

void TForm1::Edit7Exit() { ShowCode(); }

void TForm1::ShowCode() {
  const auto [r, g, b] = Colour.Rgb;
  Edit7->setTextIfChanged(QString::fromStdString(pigmora::HexCode(r, g, b)));
}

void TForm1::LeaveNumberField(EditField *field, int maximum) {
  const QString text = field->text();
  const auto value = pigmora::ParseInteger(text.toUtf8().toStdString());
  if (!value) {
    // Shown once the focus change has finished, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
          QMessageBox box(QMessageBox::Critical, QStringLiteral("Pigmora."),
                          Utf8("'%1' は整数ではありません.").arg(text), QMessageBox::Ok, this);
          // The field's text is quoted as typed: "<b>" would otherwise be read as markup.
          box.setTextFormat(Qt::PlainText);
          box.exec();
          TakeKeyboardBack();
        },
        Qt::QueuedConnection);
    return;
  }
  field->setText(QString::number(std::clamp(*value, 0, maximum)));
}

void TForm1::ShowModelTab(const ModelTab &tab) {
  for (int k = 0; k < 3; ++k) {
    SetRowCaption(RowLabels[k], tab.rowCaptions[k]);
    const QString hint = Utf8(tab.hints[k]);
    for (QWidget *w :
         {static_cast<QWidget *>(RowLabels[k]), static_cast<QWidget *>(RowSliders[k]),
          static_cast<QWidget *>(RowSpins[k]), static_cast<QWidget *>(RowFields[k])})
      SetHint(w, hint);
  }
  if (tab.hue) {
    RowSliders[0]->setRange(0, kHueMaximum);
    Image1->show();
  }
  RowSpins[0]->setMaximum(RowSliders[0]->maximum());
}

void TForm1::TabControl1Change() {
  // Re-seeded here and only here: until the user first picks a tab, every run draws the same
  // random colours.
  Random.seed(static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));
  Colour.ActiveModel = static_cast<ColourModel>(TabControl1->currentIndex());

  // Until ShowTriple clears it, no range change below reaches ApplyControls. A hue above 255
  // stands at 255 on the slider for a moment, while the spin keeps its number until
  // ShowTriple writes both.
  Updating = true;
  RowSliders[0]->setRange(0, kComponentMaximum);
  Image1->hide();
  pigmora::Triple shown = Colour.Rgb;
  Colour.DeriveAll();
  ShowModelTab(kModelTabs[TabControl1->currentIndex()]);
  if (Colour.ActiveModel != ColourModel::RGB)
    shown = Colour.TripleOf(Colour.ActiveModel);
  ShowTriple(shown[0], shown[1], shown[2]);
}

void TForm1::RaiseToTop() {
  show();
  raise();
  activateWindow();
}

void TForm1::Timer1Timer() {
  if (isActiveWindow())
    return;
  if (QApplication::activeWindow()) {
    // Another of our own windows has the keyboard: take it back.
    RaiseToTop();
  } else {
    // Another program has it: go back on top without taking the keyboard from it.
    raise();
    QGuiApplication::sync();
  }
}

void TForm1::CopyBodyTag(int textR, int textG, int textB, int backR, int backG, int backB) {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(pigmora::BodyTag(textR, textG, textB, backR, backG, backB)));
}

void TForm1::Button1Click() {
  QGuiApplication::clipboard()->setText(Edit7->text());
  RowFields[0]->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button2Click() {
  if (!Form2)
    return;
  Form2->show();
  Form2->move(SampleLeft, SampleTop);
  activateWindow(); // the keyboard stays here
}

void TForm1::Button3Click() {
  WithTimerPaused([this] {
    TForm3 palette(this);
    palette.exec();
    CentreCursorOnHueStrip();
  });
}

// A whole new colour goes one way, from the commands, the palette and (with the sample's
// own repaint between the steps) the sample window. Keep both steps when changing either.
void TForm1::ChooseColour(int r, int g, int b) {
  SetRgbComponent(0, r);
  SetRgbComponent(1, g);
  SetRgbComponent(2, b);
  SetColour(r, g, b);
}

void TForm1::Button4Click() {
  int rgb[3];
  for (int &c : rgb)
    c = static_cast<int>(Random() % 256);
  ChooseColour(rgb[0], rgb[1], rgb[2]);
}

void TForm1::Pick1Click() {
  if (!Picker) {
    Picker = new ScreenPicker(this);
    connect(Picker, &ScreenPicker::picked, this, [this](QColor colour) {
      ChooseColour(colour.red(), colour.green(), colour.blue());
    });
    // The timer waits for the pick as for a modal window; the pick itself does not block.
    connect(Picker, &ScreenPicker::finished, this, &TForm1::ResumeTimer);
  }
  if (Picker->isPicking())
    return;
  PauseTimer();
  Picker->start();
}

void TForm1::Negative1Click() {
  ChooseColour(255 - Colour.Rgb[0], 255 - Colour.Rgb[1], 255 - Colour.Rgb[2]);
}

void TForm1::StayOTClick() {
  const bool on = !OnTop;
  if (!on)
    Timer1->stop();
  SetStayOnTop(this, on);
  if (Form2)
    SetStayOnTop(Form2, on);
  // Set before the pending events run: a palette whose button press lands among them must
  // find the new state when it closes, or it restarts the timer of a window no longer on top.
  OnTop = on;
  QCoreApplication::processEvents();
  // The caption names the state the windows are in.
  StayOT->setText(on ? QStringLiteral("On &Top") : QStringLiteral("&Normal"));
  if (on) {
    RaiseToTop();
    if (ModalsOpen == 0) // a pick from the portal leaves this window free meanwhile
      Timer1->start();
  }
}

void TForm1::PauseTimer() {
  Timer1->stop();
  ++ModalsOpen;
}

void TForm1::ResumeTimer() {
  // A button press that lands while one is open opens another over it; only the last to
  // close may start the timer again.
  --ModalsOpen;
  if (OnTop && ModalsOpen == 0)
    Timer1->start();
}

void TForm1::WithTimerPaused(const std::function<void()> &modal) {
  PauseTimer();
  modal();
  TakeKeyboardBack();
  ResumeTimer();
}

void TForm1::TakeKeyboardBack() {
  // A window manager gives the keyboard back to the window under a closed modal one; with
  // none running it would stay with the root window, and every shortcut would be dead.
  if (QApplication::activeModalWidget() == nullptr)
    activateWindow();
}

void TForm1::About1Click() {
  WithTimerPaused([this] {
    QMessageBox box(QMessageBox::Information, QStringLiteral("About me."), AboutText,
                    QMessageBox::Ok, this);
    box.exec();
  });
}

void TForm1::Exit1Click() { Terminate(); }

void TForm1::contextMenuEvent(QContextMenuEvent *event) {
  PopupMenu1->exec(event->globalPos());
}

void TForm1::keyPressEvent(QKeyEvent *event) {
  // A bare access key presses its button unless the focus is in a field, where it types.
  if (qobject_cast<QLineEdit *>(focusWidget()) || !PressByAccessKey(this, event))
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  event->accept();
  Terminate();
}
