// The main window's commands: the context menu and its keys, the buttons, staying on top,
// and the modal windows they open.
#include "ui/main_window.h"

#include "colour/css_colour.h"
#include "colour/preview.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/tab_frame.h"
#include "ui/palette_window.h"
#include "ui/picking/screen_picker.h"
#include "ui/sample_window.h"
#include "ui/window/access_keys.h"
#include "ui/window/menu_requests.h"
#include "ui/window/passing_note.h"
#include "ui/window/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

// A null caption is a separator; name is the action's objectName; captions go through tr.
// The shortcut comes second, on the row's first line, where the manual page's check reads it.
struct MainWindow::MenuItem {
  QAction *MainWindow::*action;
  QKeyCombination shortcut;
  const char *name;
  const char *caption;
  void (MainWindow::*handler)();
};

const MainWindow::MenuItem MainWindow::kMenuItems[] = {
    {&MainWindow::copyAction, Qt::CTRL | Qt::Key_C, "copyAction",
     QT_TRANSLATE_NOOP("MainWindow", "&Copy"), &MainWindow::copyCode},
    {&MainWindow::stayOnTopAction, Qt::CTRL | Qt::Key_T, "stayOnTopAction",
     QT_TRANSLATE_NOOP("MainWindow", "On &Top"), &MainWindow::toggleStayOnTop},
    {&MainWindow::sampleAction, Qt::SHIFT | Qt::Key_S, "sampleAction",
     QT_TRANSLATE_NOOP("MainWindow", "&Sample"), &MainWindow::showSampleWindow},
    {nullptr, {}, nullptr, nullptr, nullptr},
    {&MainWindow::basicColoursAction, Qt::SHIFT | Qt::Key_W, "basicColoursAction",
     QT_TRANSLATE_NOOP("MainWindow", "&W3 Colour"), &MainWindow::showBasicColours},
    {&MainWindow::negativeAction, Qt::CTRL | Qt::Key_N, "negativeAction",
     QT_TRANSLATE_NOOP("MainWindow", "Ne&gative"), &MainWindow::takeNegative},
    // The caption's spelling is deliberate: users know the command by this name.
    {&MainWindow::randomAction, Qt::CTRL | Qt::Key_R, "randomAction",
     QT_TRANSLATE_NOOP("MainWindow", "&Randome"), &MainWindow::chooseRandomColour},
    {&MainWindow::pickAction, Qt::CTRL | Qt::Key_P, "pickAction",
     QT_TRANSLATE_NOOP("MainWindow", "&Pick"), &MainWindow::pickFromScreen},
    // The CSS forms' submenu stands before this row.
    {&MainWindow::pasteCodeAction, Qt::CTRL | Qt::SHIFT | Qt::Key_V, "pasteCodeAction",
     QT_TRANSLATE_NOOP("MainWindow", "Paste Co&de"), &MainWindow::pasteCode},
    {nullptr, {}, nullptr, nullptr, nullptr},
    {&MainWindow::aboutAction, QKeyCombination(Qt::Key_F1), "aboutAction",
     QT_TRANSLATE_NOOP("MainWindow", "&About"), &MainWindow::showAbout},
    {&MainWindow::exitAction, QKeyCombination(Qt::Key_End), "exitAction",
     QT_TRANSLATE_NOOP("MainWindow", "E&xit"), &MainWindow::exitProgram},
};

void MainWindow::createCommands() {
  commandMenu = new QMenu(this);
  commandMenu->setObjectName(QStringLiteral("commandMenu"));
  QSet<QKeyCombination> keys;
  for (const MenuItem &item : kMenuItems) {
    if (!item.action) {
      commandMenu->addSeparator();
      continue;
    }
    QAction *action = commandMenu->addAction(tr(item.caption));
    action->setObjectName(QLatin1String(item.name));
    action->setShortcut(QKeySequence(item.shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, item.handler);
    this->*item.action = action;
    keys.insert(item.shortcut);
  }
  cssFormsMenu = new QMenu(tr("CSS &Forms"), commandMenu);
  cssFormsMenu->setObjectName(QStringLiteral("cssFormsMenu"));
  commandMenu->insertMenu(pasteCodeAction, cssFormsMenu);
  for (int form = 0; form < int(cssFormActions.size()); ++form) {
    QAction *action = cssFormsMenu->addAction(QString());
    action->setObjectName(QStringLiteral("cssFormAction%1").arg(form));
    connect(action, &QAction::triggered, this, [this, form] { copyCssForm(form); });
    cssFormActions[form] = action;
  }
  // Written as the menu opens: nothing of it runs while the colour changes.
  connect(cssFormsMenu, &QMenu::aboutToShow, this, &MainWindow::showCssForms);

  // The desktop's keys for the next and the previous tab, from anywhere in the window.
  const struct {
    const char *name;
    QList<QKeySequence> keys;
    int delta;
  } tabSwitches[] = {
      {"nextTabAction", {Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Tab}, +1},
      {"previousTabAction",
       {Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab,
        Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
       -1},
  };
  for (const auto &[name, sequences, delta] : tabSwitches) {
    auto *action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this,
            [this, delta = delta] { modelTabs->switchBy(delta); });
    for (const QKeySequence &sequence : sequences)
      keys.insert(sequence[0]);
  }
  commandKeys_ = new CommandKeys(keys, this);
  commandKeys_->watch(this);
  MenuRequests::install(this);
  // Every control shows the window's menu, the fields too.
  for (QWidget *child : findChildren<QWidget *>())
    child->setContextMenuPolicy(Qt::NoContextMenu);

  connect(copyButton, &QPushButton::clicked, this, &MainWindow::copyCode);
  connect(sampleButton, &QPushButton::clicked, this, &MainWindow::showSampleWindow);
  connect(basicColoursButton, &QPushButton::clicked, this, &MainWindow::showBasicColours);
  connect(randomButton, &QPushButton::clicked, this, &MainWindow::chooseRandomColour);
}

void MainWindow::raiseToTop() {
  show();
  raise();
  activateWindow();
}

void MainWindow::keepOnTop() {
  if (isActiveWindow() || windowManagerIgnoresStayOnTop())
    return;
  if (QApplication::activeWindow()) {
    // Another of our own windows has the keyboard: take it back.
    raiseToTop();
  } else if (coveredByAnotherWindow(this)) {
    // Another program has it: go back on top without taking the keyboard from it. Nothing
    // is asked while no window covers this one: some window managers answer a raise from a
    // program in the background by making it demand attention.
    raise();
    QGuiApplication::sync();
  }
}

void MainWindow::copyCode() {
  QGuiApplication::clipboard()->setText(codeField->text());
  rowFields[0]->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showSampleWindow() {
  if (!sampleWindow_)
    return;
  sampleWindow_->showAtRememberedPlace();
  activateWindow(); // the keyboard stays here
}

void MainWindow::showBasicColours() {
  withTimerPaused([this] {
    PaletteWindow palette(this);
    connect(&palette, &PaletteWindow::basicColourChosen, this, &MainWindow::setColour);
    palette.exec();
    centrePointerOnHueStrip();
  });
}

void MainWindow::chooseRandomColour() {
  int rgb[3];
  for (int &c : rgb)
    c = static_cast<int>(random_() % 256);
  setColour(rgb[0], rgb[1], rgb[2]);
}

void MainWindow::pickFromScreen() {
  if (!picker_) {
    picker_ = new ScreenPicker(this);
    connect(picker_, &ScreenPicker::picked, this,
            [this](QColor colour) { setColour(colour.red(), colour.green(), colour.blue()); });
    // The timer waits for the pick as for a modal window; the pick itself does not block.
    connect(picker_, &ScreenPicker::finished, this, &MainWindow::resumeTimer);
  }
  if (picker_->isPicking())
    return;
  pauseTimer();
  picker_->start();
}

namespace {

enum CssForm { kCssHex, kCssRgb, kCssHsl, kCssOklch, kCssName };

// More than any colour needs, however it is written; longer text is not read at all.
constexpr qsizetype kLongestCssColour = 4096;

} // namespace

QString MainWindow::cssFormCopied(int form) const {
  const pigmora::Triple &rgb = colour_.Rgb;
  switch (form) {
  case kCssHex:
    return QString::fromStdString(pigmora::CssHex(rgb));
  case kCssRgb:
    return QString::fromStdString(pigmora::CssRgb(rgb));
  case kCssHsl:
    return QString::fromStdString(pigmora::CssHsl(rgb));
  case kCssOklch:
    return QString::fromStdString(pigmora::CssOklch(rgb));
  default:
    return QString::fromLatin1(pigmora::NearestNamedColour(rgb).name);
  }
}

QString MainWindow::cssFormShown(int form) const {
  if (form == kCssName && !pigmora::NearestNamedColour(colour_.Rgb).exact)
    return tr("≈ %1").arg(cssFormCopied(form));
  return cssFormCopied(form);
}

void MainWindow::showCssForms() {
  for (int form = 0; form < int(cssFormActions.size()); ++form)
    cssFormActions[form]->setText(cssFormShown(form));
}

void MainWindow::copyCssForm(int form) {
  QGuiApplication::clipboard()->setText(cssFormCopied(form));
}

void MainWindow::pasteCode() {
  const QString text = QGuiApplication::clipboard()->text();
  std::optional<pigmora::Triple> rgb;
  if (text.size() <= kLongestCssColour)
    rgb = pigmora::ReadCssColour(text.toStdString());
  if (!rgb) {
    if (!note_)
      note_ = new PassingNote(this);
    note_->showBeside(QCursor::pos(), tr("The clipboard holds no colour."));
    return;
  }
  setColour((*rgb)[0], (*rgb)[1], (*rgb)[2]);
}

void MainWindow::takeNegative() {
  using pigmora::kComponentMax;
  setColour(kComponentMax - colour_.Rgb[0], kComponentMax - colour_.Rgb[1],
            kComponentMax - colour_.Rgb[2]);
}

void MainWindow::toggleStayOnTop() {
  const bool on = !onTop_;
  if (!on)
    onTopTimer->stop();
  setStayOnTop(this, on);
  if (sampleWindow_)
    setStayOnTop(sampleWindow_, on);
  // Set before the pending events run: a palette whose button press lands among them must
  // find the new state when it closes, or it restarts the timer of a window no longer on top.
  onTop_ = on;
  QCoreApplication::processEvents();
  // The caption names the state the windows are in.
  stayOnTopAction->setText(on ? tr("On &Top") : tr("&Normal"));
  if (on) {
    raiseToTop();
    if (modalsOpen_ == 0) // a pick from the portal leaves this window free meanwhile
      onTopTimer->start();
  }
}

void MainWindow::pauseTimer() {
  onTopTimer->stop();
  ++modalsOpen_;
}

void MainWindow::resumeTimer() {
  // A button press that lands while one is open opens another over it; only the last to
  // close may start the timer again.
  --modalsOpen_;
  if (onTop_ && modalsOpen_ == 0)
    onTopTimer->start();
}

void MainWindow::withTimerPaused(const std::function<void()> &modal) {
  pauseTimer();
  modal();
  takeKeyboardBack();
  resumeTimer();
}

void MainWindow::takeKeyboardBack() {
  // A window manager gives the keyboard back to the window under a closed modal one; with
  // none running it would stay with the root window, and every shortcut would be dead.
  if (QApplication::activeModalWidget() == nullptr)
    activateWindow();
}

void MainWindow::showAbout() {
  withTimerPaused([this] {
    QMessageBox box(QMessageBox::Information, tr("About me."), aboutText_, QMessageBox::Ok,
                    this);
    box.exec();
  });
}

void MainWindow::exitProgram() { emit endRequested(); }

void MainWindow::contextMenuEvent(QContextMenuEvent *event) {
  commandMenu->exec(event->globalPos());
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
  // A bare access key presses its button unless the focus is in a field, where it types.
  if (qobject_cast<QLineEdit *>(focusWidget()) || !pressByAccessKey(this, event))
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
  event->accept();
  emit endRequested();
}
