/*
 * Builds the colour editor's main window and keeps its sliders, fields, arrows, code and preview
 * in step with colour_. User input reaches the signal handlers, which copy the row values between
 * sliders and arrows and call applyRows; that updates colour_ and has refreshPreview pass the
 * result to the code field, the preview and the sample window. The program's own writes go the
 * other way, through showTriple, with updating_ raised so that the slider and field handlers
 * ignore the signals they cause. The controls have to exist before setUpAtStart fills, places and
 * shows them.
 */
#include "ui/main_window.h"

#include "about.h"
#include "colour/preview.h"
#include "parser/parse_integer.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/hue_strip.h"
#include "ui/controls/paging_slider.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/look/fonts.h"
#include "ui/look/painted_colour.h"
#include "ui/palette_window.h"
#include "ui/picking/screen_picker.h"
#include "ui/program_name.h"
#include "ui/sample_window.h"
#include "ui/window/access_keys.h"
#include "ui/window/error_box.h"
#include "ui/window/held_keys.h"
#include "ui/window/hints.h"
#include "ui/window/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

using pigmora::ColourModel;

// What each tab shows in the three rows. A hue tab's first row runs over 0..359 with the hue
// strip above it; every other row runs over 0..255.
struct ModelTab {
  const char *caption;
  std::array<const char *, 3> rowCaptions;
  // Source texts only: showModelTab translates them each time it shows the tab.
  std::array<const char *, 3> hints;
  // When true, showModelTab widens the first row to kHueMax and shows the strip; when false it
  // leaves both alone.
  bool hue;
};

namespace {

constexpr QSize kClientSize{348, 232};
// Milliseconds between two calls of keepOnTop.
constexpr int kTimerInterval = 2500;
constexpr std::uint32_t kRandomSeed = 0x5EED;

// Indexed by ColourModel. The captions are the models' symbols, the same in every language;
// the hints go through MainWindow::tr.
const ModelTab kModelTabs[pigmora::kModelCount] = {
    {"HSV",
     {"H", "S", "V"},
     {QT_TRANSLATE_NOOP("MainWindow", "色相"), QT_TRANSLATE_NOOP("MainWindow", "彩度"),
      QT_TRANSLATE_NOOP("MainWindow", "明度")},
     true},
    {"RGB",
     {"R", "G", "B"},
     {QT_TRANSLATE_NOOP("MainWindow", "赤"), QT_TRANSLATE_NOOP("MainWindow", "緑"),
      QT_TRANSLATE_NOOP("MainWindow", "青")},
     false},
    {"HSL",
     {"H", "S", "L"},
     {QT_TRANSLATE_NOOP("MainWindow", "色相"), QT_TRANSLATE_NOOP("MainWindow", "彩度"),
      QT_TRANSLATE_NOOP("MainWindow", "輝度")},
     true},
    {"CMY",
     {"C", "M", "Y"},
     {QT_TRANSLATE_NOOP("MainWindow", "シアン"), QT_TRANSLATE_NOOP("MainWindow", "マゼンタ"),
      QT_TRANSLATE_NOOP("MainWindow", "黄色")},
     false},
    {"YCC",
     {"Y", "Cr", "Cb"},
     {QT_TRANSLATE_NOOP("MainWindow", "明度"), QT_TRANSLATE_NOOP("MainWindow", "赤色差"),
      QT_TRANSLATE_NOOP("MainWindow", "青色差")},
     false},
};

// Where each control sits, in the window; the rows' controls in the tab frame, row 0 here and
// row k kRowPitch lower.
struct Layout {
  QRect modelTabs, hueStrip;
  QRect rowCaption, rowSlider, rowField, rowArrows;
  QRect gammaCaption, gammaSlider, gammaField, gammaArrows, gammaUnit;
  QRect basicColoursButton, randomButton, preview, codeField, copyButton, sampleButton;
};
// The slider of row 2, for instance, starts at y = 40 + 2 * 28 = 96 in the tab frame.
constexpr int kRowPitch = 28;
constexpr Layout kLayout{
    .modelTabs{0, 0, 344, 136},
    .hueStrip{22, 33, 256, 6},
    .rowCaption{2, 44, 9, 16}, // its width grows to the caption's
    .rowSlider{10, 40, 276, 32},
    .rowField{284, 40, 40, 24},
    .rowArrows{324, 40, 14, 24},
    .gammaCaption{2, 138, 17, 16},
    .gammaSlider{16, 138, 176, 32},
    .gammaField{188, 138, 36, 24},
    .gammaArrows{224, 138, 13, 24},
    .gammaUnit{240, 144, 44, 16},
    .basicColoursButton{296, 138, 52, 22},
    .randomButton{296, 162, 52, 22},
    .preview{0, 172, 208, 60},
    .codeField{212, 172, 80, 23},
    .copyButton{296, 188, 52, 44},
    .sampleButton{212, 200, 80, 32},
};

// StartGamma::OnePointEight.
constexpr int kStartGamma = 18;

// The range starts at 0; the gamma slider raises its minimum afterwards.
QSlider *makeSlider(QWidget *parent, QRect place, int maximum, int tickInterval) {
  auto *slider = new PagingSlider(Qt::Horizontal, parent);
  slider->setGeometry(place);
  slider->setRange(0, maximum);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(tickInterval);
  slider->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
  return slider;
}

QLabel *makeLabel(QWidget *parent, QRect place, const QString &caption) {
  auto *label = new QLabel(caption, parent);
  label->setGeometry(place);
  return label;
}

QPushButton *makeButton(QWidget *parent, QRect place, const QString &caption) {
  auto *button = new QPushButton(caption, parent);
  button->setGeometry(place);
  button->setAutoDefault(true); // Return presses the focused button
  return button;
}

// A caption sizes its label to the text and stays above the slider it overlaps, so that
// "Cr" and "Cb" read whole.
void setRowCaption(QLabel *label, const QString &caption) {
  label->setText(caption);
  label->adjustSize();
  // The slider is created after its caption and would otherwise be drawn over it.
  label->raise();
}

} // namespace

// CustomizeWindowHint switches off the default title bar buttons, so just the hints listed with it
// apply: minimise and close, but no maximise, which suits a window of fixed size with controls at
// fixed places.
MainWindow::MainWindow(StartGamma startGamma, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      random_(kRandomSeed) {
  setWindowTitle(QString::fromLatin1(kProgramName));
  setFixedSize(kClientSize);
  setFont(gothicFont(16, true));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  showHintsWhileProgramActive(this);
  keepHeldKeysInTheirWindow();
  requestFrameMargins(this); // answered while the controls are built
  {
    // The braces end the borrowed application font before createCommands runs.
    const ApplicationFontWhileBuilding windowFont(font());
    createControls();
  }
  createCommands();
  // Comes last because it writes to the controls, shows the window and starts the timer.
  setUpAtStart(startGamma);
}

MainWindow::~MainWindow() = default;

// Only stores the pointer: the sample window gets the current colour at the next refreshPreview,
// not here.
void MainWindow::setSampleWindow(SampleWindow *sample) { sampleWindow_ = sample; }

// Creates the controls, gives them their first values and connects them last. The parent passed to
// each control owns it, so nothing is deleted by hand.
void MainWindow::createControls() {
  QStringList captions;
  for (const ModelTab &tab : kModelTabs)
    captions << QString::fromLatin1(tab.caption);
  modelTabs = new TabFrame(captions, this);
  modelTabs->setGeometry(kLayout.modelTabs);

  hueStrip = new HueStrip(modelTabs);
  hueStrip->setGeometry(kLayout.hueStrip);
  setHint(hueStrip, tr("色相指標"));

  for (int k = 0; k < 3; ++k) {
    const int down = kRowPitch * k;
    rowCaptions[k] = makeLabel(modelTabs, kLayout.rowCaption.translated(0, down), {});
    rowSliders[k] =
        makeSlider(modelTabs, kLayout.rowSlider.translated(0, down), pigmora::kComponentMax, 8);
    // Three characters are enough for the largest value of a row, 359.
    rowFields[k] = new EditField(3, modelTabs);
    rowFields[k]->setGeometry(kLayout.rowField.translated(0, down));
    rowFields[k]->setText(QStringLiteral("0"));
    // The arrows hold the row's number. The handlers read it from them and not from the field,
    // whose text may be empty or no number at all.
    rowArrows[k] = new SpinArrows(rowFields[k], 0, pigmora::kComponentMax, modelTabs);
    rowArrows[k]->setGeometry(kLayout.rowArrows.translated(0, down));
  }
  // Presses on a caption reach the slider's thumb beneath; a hover shows the caption's hint.
  for (QLabel *caption : rowCaptions)
    letPressesThrough(caption);
  // Called directly, as the tab bar's currentChanged is not connected yet. It gives the first row
  // its hue range before any value is shown.
  showModelTab(kModelTabs[static_cast<int>(ColourModel::HSV)]);

  const QString gammaHint = tr("γ補正値");
  gammaCaption = makeLabel(this, kLayout.gammaCaption, tr("γ"));
  gammaSlider = makeSlider(this, kLayout.gammaSlider, pigmora::kGammaMax, 1);
  gammaSlider->setMinimum(pigmora::kGammaMin);
  gammaSlider->setValue(kStartGamma);
  gammaField = new EditField(2, this);
  gammaField->setGeometry(kLayout.gammaField);
  gammaField->setText(QString::number(kStartGamma));
  gammaArrows = new SpinArrows(gammaField, pigmora::kGammaMin, pigmora::kGammaMax, this);
  gammaArrows->setGeometry(kLayout.gammaArrows);
  gammaUnit = makeLabel(this, kLayout.gammaUnit, tr("×0.1"));
  for (QWidget *w : {static_cast<QWidget *>(gammaCaption), static_cast<QWidget *>(gammaSlider),
                     static_cast<QWidget *>(gammaField), static_cast<QWidget *>(gammaArrows),
                     static_cast<QWidget *>(gammaUnit)})
    setHint(w, gammaHint);

  const QString copyHint = tr("クリップボードへコピー");
  basicColoursButton = makeButton(this, kLayout.basicColoursButton, tr("&W3C"));
  setHint(basicColoursButton, copyHint);
  randomButton = makeButton(this, kLayout.randomButton, tr("&Rnd."));
  setHint(randomButton, copyHint);

  preview = new PreviewPanel(this);
  preview->setGeometry(kLayout.preview);
  setHint(preview, tr("表示例"));

  codeField = new EditField(8, this);
  codeField->setGeometry(kLayout.codeField);
  codeField->setText(QStringLiteral("#000000"));
  codeField->setReadOnly(true);
  codeField->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
  // With this attribute off, a Shift+F10 request handled by MenuRequests opens at the middle of
  // the field and not at its text cursor.
  codeField->setAttribute(Qt::WA_InputMethodEnabled, false);
  setHint(codeField, tr("HTML での記述"));

  copyButton = makeButton(this, kLayout.copyButton, tr("&Copy"));
  setHint(copyButton, copyHint);
  sampleButton = makeButton(this, kLayout.sampleButton, tr("&Sample."));

  // setTabOrder puts its second widget right after its first, so the calls form a chain: each
  // starts with the widget that ended the one before. A new control has to be linked in at its
  // place in the chain.
  QWidget::setTabOrder(modelTabs->tabBar(), rowFields[0]);
  QWidget::setTabOrder(rowFields[0], rowFields[1]);
  QWidget::setTabOrder(rowFields[1], rowFields[2]);
  QWidget::setTabOrder(rowFields[2], gammaField);
  QWidget::setTabOrder(gammaField, sampleButton);
  QWidget::setTabOrder(sampleButton, basicColoursButton);
  QWidget::setTabOrder(basicColoursButton, randomButton);
  QWidget::setTabOrder(randomButton, copyButton);

  onTopTimer = new QTimer(this);
  onTopTimer->setInterval(kTimerInterval);
  nameControls();

  // From here on a changed value starts a handler. The values written above came before the
  // connections and so reached none.
  for (int k = 0; k < 3; ++k) {
    connect(rowSliders[k], &QSlider::valueChanged, this, &MainWindow::rowSliderMoved);
    connect(rowFields[k], &QLineEdit::textChanged, this, &MainWindow::rowFieldEdited);
    connect(rowArrows[k], &SpinArrows::stepped, this, &MainWindow::rowArrowsStepped);
  }
  connect(rowFields[0], &EditField::left, this, &MainWindow::leaveFirstRowField);
  connect(rowFields[1], &EditField::left, this, [this] { leaveComponentField(rowFields[1]); });
  connect(rowFields[2], &EditField::left, this, [this] { leaveComponentField(rowFields[2]); });
  connect(gammaSlider, &QSlider::valueChanged, this, &MainWindow::gammaSliderMoved);
  connect(gammaField, &QLineEdit::textChanged, this, &MainWindow::gammaSpinMoved);
  connect(gammaArrows, &SpinArrows::stepped, this, &MainWindow::gammaSpinMoved);
  connect(gammaField, &EditField::left, this, &MainWindow::leaveGammaField);
  connect(codeField, &EditField::left, this, &MainWindow::leaveCodeField);
  connect(modelTabs->tabBar(), &QTabBar::currentChanged, this, &MainWindow::switchModel);
  connect(onTopTimer, &QTimer::timeout, this, &MainWindow::keepOnTop);
}

// Gives the controls and the timer object names equal to their member names, by which findChild
// can look them up. The row controls carry their index, from rowField0 to rowField2.
void MainWindow::nameControls() {
  const std::pair<QObject *, const char *> parts[] = {
      {modelTabs, "modelTabs"},       {hueStrip, "hueStrip"},
      {gammaCaption, "gammaCaption"}, {gammaSlider, "gammaSlider"},
      {gammaField, "gammaField"},     {gammaArrows, "gammaArrows"},
      {gammaUnit, "gammaUnit"},       {copyButton, "copyButton"},
      {sampleButton, "sampleButton"}, {basicColoursButton, "basicColoursButton"},
      {randomButton, "randomButton"}, {preview, "preview"},
      {codeField, "codeField"},       {onTopTimer, "onTopTimer"},
  };
  for (const auto &[part, name] : parts)
    part->setObjectName(QLatin1String(name));
  for (int k = 0; k < 3; ++k) {
    rowCaptions[k]->setObjectName(QStringLiteral("rowCaption%1").arg(k));
    rowSliders[k]->setObjectName(QStringLiteral("rowSlider%1").arg(k));
    rowFields[k]->setObjectName(QStringLiteral("rowField%1").arg(k));
    rowArrows[k]->setObjectName(QStringLiteral("rowArrows%1").arg(k));
  }
}

// Runs once the controls are connected. The window is placed and its controls are filled before
// show(), so that it first appears in its place with the colour already in it.
void MainWindow::setUpAtStart(StartGamma startGamma) {
  // The PIGMORA_ macros have to expand to string literals, since they are joined to their
  // neighbours at compile time.
  aboutText_ =
      QString::fromLatin1(kProgramName) + QLatin1Char('\n') +
      tr("  version %1").arg(QStringLiteral(PIGMORA_VERSION)) +
      QStringLiteral("\n" PIGMORA_ABOUT_CREDIT "\n" PIGMORA_ABOUT_WEB "\n" PIGMORA_ABOUT_EMAIL);
  placeAtBottomRight();
  // The controls were built with 18. Moving the slider is enough for 22, because gammaSliderMoved
  // brings the arrows and their field along.
  if (startGamma == StartGamma::TwoPointTwo)
    gammaSlider->setValue(pigmora::kGammaMax);
  const pigmora::Triple hsv = colour_.TripleOf(ColourModel::HSV);
  showTriple(hsv[0], hsv[1], hsv[2]);
  // The frame's focus proxy is its tab bar, so the arrow keys choose a tab from the start.
  modelTabs->setFocus();
  centrePointerOnHueStrip();
  // Lets events already pending be handled before the window is shown.
  QCoreApplication::processEvents();
  show();
  raiseToTop();
  onTopTimer->start();
}

// Places the window by its outer size, frame included. With a frame of 4 pixels left and right on
// a screen 1920 wide, the outer width is 348 + 4 + 4 = 356, so the frame starts at x = 1564 -
// kScreenSideGap and the client area 4 pixels further right.
void MainWindow::placeAtBottomRight() {
  frameMargins_ = predictFrameMargins(this);
  const QMargins &frame = frameMargins_;
  // The whole screen, including what panels and taskbars cover, unlike availableGeometry().
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int outerWidth = width() + frame.left() + frame.right();
  const int outerHeight = height() + frame.top() + frame.bottom();
  // On a screen too small for the place, the title bar stays on it to be seen and dragged.
  const QPoint place(std::max(0, screen.width() - outerWidth - kScreenSideGap),
                     std::max(0, screen.height() - outerHeight - kScreenBottomGap));
  // The native window exists already: give it its client position, which the window
  // manager keeps as it is (static gravity), so the frame lands on the place.
  const QPoint client = place + QPoint(frame.left(), frame.top());
  // setGeometry takes the client area without the frame, hence the client position and not the
  // outer place.
  setGeometry(QRect(client, size()));
  if (QWindow *handle = windowHandle())
    handle->setPosition(client);
}

// The slider's value counts as the gamma setting, in tenths: 18 means 1.8.
int MainWindow::gamma() const { return gammaSlider->value(); }

// Shows three values of the active model without changing colour_, then refreshes the preview
// once. The ranges must fit the model beforehand: a slider still set to 0..255 would show a hue of
// 300 as 255. It lowers updating_ itself, so a caller such as switchModel may raise the flag
// earlier.
void MainWindow::showTriple(int a, int b, int c) {
  const int values[3] = {a, b, c};
  updating_ = true;
  for (int k = 0; k < 3; ++k)
    rowSliders[k]->setValue(values[k]);
  for (int k = 0; k < 3; ++k)
    rowArrows[k]->setValue(values[k]);
  // The arrows write their field only when their number changes, so a field reading "007" would
  // keep that text; this puts the plain "7" there.
  for (int k = 0; k < 3; ++k)
    rowFields[k]->setTextIfChanged(QString::number(values[k]));
  updating_ = false;
  refreshPreview();
}

void MainWindow::refreshPreview() {
  showCode();
  const auto [r, g, b] = colour_.Rgb;
  // Gamma alters only the painted colour; the code field shows the RGB values without it.
  preview->setColour(paintedColour(r, g, b, gammaSlider->value()));
  if (sampleWindow_)
    sampleWindow_->applySampleColour(r, g, b, gammaSlider->value());
}

// Takes a colour given as RGB, whichever tab is selected: the active model's triple is read after
// DeriveAll, so that it belongs to the new colour. The components are stored as given, without
// limiting.
void MainWindow::setColour(int r, int g, int b) {
  colour_.Rgb = {r, g, b};
  colour_.DeriveAll();
  const pigmora::Triple t = colour_.TripleOf(colour_.ActiveModel);
  showTriple(t[0], t[1], t[2]);
}

// Reads the arrows, not the sliders, so a handler has to bring the arrows up to date before
// calling. rowsApplied() goes out when colour_ has changed but the preview has not been refreshed
// yet.
void MainWindow::applyRows() {
  colour_.ApplyTriple(colour_.ActiveModel, rowArrows[0]->value(), rowArrows[1]->value(),
                      rowArrows[2]->value());
  emit rowsApplied();
  refreshPreview();
}

void MainWindow::centrePointerOnHueStrip() {
  // QRect::center() rounds down: x from 22 to 277 gives 149 and y from 33 to 38 gives 35, so one
  // more each way is added. The strip's geometry is relative to the tab frame, hence the mapping.
  const QPoint centre = hueStrip->geometry().center() + QPoint(1, 1); // (150, 36)
  placePointerOn(this, modelTabs->mapTo(this, centre));
}

void MainWindow::rowSliderMoved() {
  // In the middle of showTriple some controls hold new values and others old ones; applying them
  // would mix two colours.
  if (updating_)
    return;
  // The spins rewrite their fields, whose change handler applies the same three values once
  // more: two applyRows for one slider step, which is harmless and keeps each handler
  // simple.
  for (int k = 0; k < 3; ++k)
    rowArrows[k]->setValue(rowSliders[k]->value());
  applyRows();
}

// Works from the numbers the arrows hold, so a text that is empty or out of range leaves the last
// valid number, and with it the colour, in force.
void MainWindow::rowFieldEdited() {
  if (updating_)
    return;
  // Moving a slider runs rowSliderMoved, which copies all three sliders back to the arrows. That
  // works because one edit changes one row: if two arrows were ahead of their sliders, the first
  // move would pull the second arrow's number back.
  for (int k = 0; k < 3; ++k)
    rowSliders[k]->setValue(rowArrows[k]->value());
  applyRows();
}

// No updating_ test: only the user's arrows and Up/Down keys step a spin, never a write of
// the program's own.
void MainWindow::rowArrowsStepped() {
  // The step has already rewritten the field, and rowFieldEdited has usually moved the slider by
  // now. Setting a slider to the value it has emits nothing, so the repetition ends here.
  for (int k = 0; k < 3; ++k)
    rowSliders[k]->setValue(rowArrows[k]->value());
  applyRows();
}

void MainWindow::leaveFirstRowField() {
  // The limit is read on leaving because it follows the tab: 359 for a hue, 255 otherwise.
  leaveNumberField(rowFields[0], rowArrows[0]->maximum());
}

void MainWindow::leaveComponentField(EditField *field) {
  leaveNumberField(field, pigmora::kComponentMax);
}

// The slider and the arrows update each other without a flag. A slider moved to 20 makes the
// arrows write "20", which calls gammaSpinMoved; that sets the slider to the 20 it already has,
// and no further signal follows.
void MainWindow::gammaSliderMoved() {
  gammaArrows->setValue(gammaSlider->value());
  refreshPreview();
}

void MainWindow::gammaSpinMoved() {
  // While "18" is being typed, the lone "1" is below the minimum of 10, so the arrows keep their
  // last number and the slider stays put.
  gammaSlider->setValue(gammaArrows->value());
  refreshPreview();
}

void MainWindow::leaveGammaField() { leaveNumberField(gammaField, gammaArrows->maximum()); }

void MainWindow::leaveCodeField() { showCode(); }

void MainWindow::showCode() {
  const auto [r, g, b] = colour_.Rgb;
  codeField->setTextIfChanged(QString::fromStdString(pigmora::HexCode(r, g, b)));
}

// Tidies a number field the user has left. With a maximum of 255, typing "300" leaves the arrows
// at 30, the last number in range; on leaving, the field becomes "255", and its change signal
// carries that to the arrows, the slider and the colour.
void MainWindow::leaveNumberField(EditField *field, int maximum) {
  const QString text = field->text();
  const auto value = pigmora::ParseInteger(text.toUtf8().toStdString());
  // The text is captured by copy, as the call runs from the event loop after this method has
  // returned. With the window as its context, the call is dropped if the window is destroyed
  // first.
  if (!value) {
    // Shown once the focus change has finished, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
          // The field's text is quoted as typed.
          showErrorBox(this, tr("'%1' は整数ではありません.").arg(text));
          takeKeyboardBack();
        },
        Qt::QueuedConnection);
    // The rejected text stays in the field for the user to correct.
    return;
  }
  field->setText(QString::number(std::clamp(*value, 0, maximum)));
}

// Sets captions, hints and the first row's range, but no values: showTriple has to follow when the
// tab changes.
void MainWindow::showModelTab(const ModelTab &tab) {
  for (int k = 0; k < 3; ++k) {
    setRowCaption(rowCaptions[k], QString::fromLatin1(tab.rowCaptions[k]));
    const QString hint = tr(tab.hints[k]);
    for (QWidget *w :
         {static_cast<QWidget *>(rowCaptions[k]), static_cast<QWidget *>(rowSliders[k]),
          static_cast<QWidget *>(rowArrows[k]), static_cast<QWidget *>(rowFields[k])})
      setHint(w, hint);
  }
  // Without a hue nothing is undone here, so switchModel narrows the row and hides the strip
  // before calling.
  if (tab.hue) {
    rowSliders[0]->setRange(0, pigmora::kHueMax);
    hueStrip->show();
  }
  // Copied from the slider so that both controls of the row share one range.
  rowArrows[0]->setMaximum(rowSliders[0]->maximum());
}

void MainWindow::switchModel() {
  // Re-seeded here and only here: until the user first picks a tab, every run draws the same
  // random colours.
  random_.seed(static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));
  // The tab index is cast straight to the model, so the order of kModelTabs, from which the tabs
  // are made, must match ColourModel.
  colour_.ActiveModel = static_cast<ColourModel>(modelTabs->currentIndex());

  // Until showTriple clears it, no range change below reaches applyRows. A hue above 255
  // stands at 255 on the slider for a moment, while the spin keeps its number until
  // showTriple writes both.
  updating_ = true;
  // Back to the state without a hue; showModelTab widens the row and shows the strip again if the
  // new tab needs them.
  rowSliders[0]->setRange(0, pigmora::kComponentMax);
  hueStrip->hide();
  pigmora::Triple shown = colour_.Rgb;
  // Has to come before TripleOf, so that the new tab's numbers belong to the present colour.
  colour_.DeriveAll();
  showModelTab(kModelTabs[modelTabs->currentIndex()]);
  if (colour_.ActiveModel != ColourModel::RGB)
    shown = colour_.TripleOf(colour_.ActiveModel);
  showTriple(shown[0], shown[1], shown[2]);
}
