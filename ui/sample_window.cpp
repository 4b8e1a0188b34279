#include "ui/sample_window.h"

#include "colour/contrast.h"
#include "colour/preview.h"
#include "ui/colour_editor.h"
#include "ui/look/fonts.h"
#include "ui/look/painted_colour.h"
#include "ui/window/access_keys.h"
#include "ui/window/hints.h"
#include "ui/window/menu_requests.h"
#include "ui/window/window_drag.h"
#include "ui/window/window_placement.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

struct SampleLine {
  int y;
  int pixelSize;
  const char *prefix;
};

// Where each control sits, in the window; the sample lines are in their own table below.
constexpr QSize kWindowSize{320, 200};
struct Layout {
  QRect backdrop, closeButton, targetGroup, copyButton;
};
constexpr Layout kLayout{
    .backdrop{QPoint(0, 0), kWindowSize},
    .closeButton{294, 2, 24, 24},
    .targetGroup{0, 0, 201, 42},
    .copyButton{204, 2, 88, 38},
};

// The sample lines, top to bottom, all at x = 0; the prefixes go through tr.
constexpr SampleLine kSampleLines[8] = {
    {48, 12, QT_TRANSLATE_NOOP("SampleWindow", "9pt")},
    {60, 13, QT_TRANSLATE_NOOP("SampleWindow", "10pt")},
    {72, 15, QT_TRANSLATE_NOOP("SampleWindow", "11pt")},
    {88, 16, QT_TRANSLATE_NOOP("SampleWindow", "12pt")},
    {104, 19, QT_TRANSLATE_NOOP("SampleWindow", "14pt")},
    {124, 21, QT_TRANSLATE_NOOP("SampleWindow", "16pt")},
    {144, 24, QT_TRANSLATE_NOOP("SampleWindow", "18pt")},
    {168, 27, QT_TRANSLATE_NOOP("SampleWindow", "20pt")},
};

const char *const kSampleText =
    QT_TRANSLATE_NOOP("SampleWindow", " abcABCあいうアイウ甲乙丙丁");

} // namespace

SampleWindow::SampleWindow(ColourEditor &editor)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      editor_(editor) {
  setWindowTitle(tr("Pigmora. Sample"));
  setFixedSize(kWindowSize);
  setFont(gothicFont(16, true));
  setContextMenuPolicy(Qt::PreventContextMenu);
  // Shown from the main window, which takes the keyboard back at once. Not shown as a window
  // that refuses the keyboard (an X user time of 0): KWin marks every such window as
  // demanding attention.
  showHintsWhileProgramActive(this);

  backdrop = new QWidget(this);
  backdrop->setGeometry(kLayout.backdrop);
  backdrop->setAutoFillBackground(true);
  drag_ = new WindowDrag(this);
  drag_->watch(backdrop);
  for (int i = 0; i < 8; ++i) {
    auto *label = new QLabel(backdrop);
    label->setFont(gothicFont(kSampleLines[i].pixelSize, false));
    // A fixed box, wider than the panel that clips it, so that nothing measures the
    // Japanese text before the window is first shown.
    label->setGeometry(0, kSampleLines[i].y, 2 * kWindowSize.width(),
                       2 * kSampleLines[i].pixelSize);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    drag_->watch(label);
    sampleLines[i] = label;
  }

  closeButton = new QPushButton(tr("&X"), backdrop);
  closeButton->setGeometry(kLayout.closeButton);
  setHint(closeButton, tr("閉じる"));
  closeButton->setAutoDefault(true);

  targetGroup = new QGroupBox(tr("&Object."), this);
  targetGroup->setGeometry(kLayout.targetGroup);
  targetGroup->setAutoFillBackground(true);
  setHint(targetGroup, tr("操作する対象を選択"));
  auto *columns = new QGridLayout(targetGroup);
  columns->setContentsMargins(6, 0, 6, 0);
  columns->setSpacing(0);
  targetIds_ = new QButtonGroup(this);
  const char *const items[2] = {QT_TR_NOOP("文字 (&L)"), QT_TR_NOOP("背景 (&B)")};
  for (int i = 0; i < 2; ++i) {
    targetButtons[i] = new QRadioButton(tr(items[i]), targetGroup);
    columns->addWidget(targetButtons[i], 0, i);
    targetIds_->addButton(targetButtons[i], i);
  }
  targetButtons[0]->setChecked(true);

  copyButton = new QPushButton(tr("&Copy."), this);
  copyButton->setGeometry(kLayout.copyButton);
  copyButton->setAutoDefault(true);

  setTabOrder(closeButton, targetButtons[0]);
  setTabOrder(targetButtons[0], targetButtons[1]);
  setTabOrder(targetButtons[1], copyButton);

  // Invisible commands: their keys act while this window has the keyboard.
  closeAction = new QAction(this);
  closeAction->setShortcut(QKeySequence(Qt::Key_End));
  copyAction = new QAction(this);
  copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  addActions({closeAction, copyAction});

  const std::pair<QObject *, const char *> parts[] = {
      {backdrop, "backdrop"},       {copyButton, "copyButton"},   {closeButton, "closeButton"},
      {targetGroup, "targetGroup"}, {closeAction, "closeAction"}, {copyAction, "copyAction"},
  };
  for (const auto &[part, name] : parts)
    part->setObjectName(QLatin1String(name));
  for (int i = 0; i < 8; ++i)
    sampleLines[i]->setObjectName(QStringLiteral("sampleLine%1").arg(i));
  for (int i = 0; i < 2; ++i)
    targetButtons[i]->setObjectName(QStringLiteral("targetButton%1").arg(i));

  connect(copyButton, &QPushButton::clicked, this, &SampleWindow::copyBodyTag);
  connect(closeButton, &QPushButton::clicked, this, &SampleWindow::hideRememberingPlace);
  connect(copyAction, &QAction::triggered, this, &SampleWindow::copyBodyTag);
  connect(closeAction, &QAction::triggered, this, &SampleWindow::hideRememberingPlace);
  connect(drag_, &WindowDrag::pressed, this, &SampleWindow::pressOnBackdrop);
  MenuRequests::install(this);
  connect(targetIds_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked)
      selectTarget();
  });

  showStartColours();
}

void SampleWindow::showStartColours() {
  for (int i = 0; i < 8; ++i) {
    sampleLines[i]->setText(tr(kSampleLines[i].prefix) + tr(kSampleText));
  }
  setTextColour(Qt::black);
  setBackColour(Qt::white);
  showContrast();
  setHint(copyButton, tr("クリップボードへ\nBODY Tag でコピー"));
  // Never above the screen's top, where it could not be seen whole.
  const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  rememberedPlace_ =
      QPoint(kScreenSideGap, std::max(0, screenHeight - height() - kScreenBottomGap));
  move(rememberedPlace_);
  closeButton->setFocus(); // the first activation lands on the close button
}

bool SampleWindow::backgroundSelected() const { return targetIds_->checkedId() != 0; }

void SampleWindow::setTextColour(const QColor &colour) {
  for (QWidget *w : {static_cast<QWidget *>(backdrop), static_cast<QWidget *>(targetGroup)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
  }
}

void SampleWindow::setBackColour(const QColor &colour) {
  for (QWidget *w : {static_cast<QWidget *>(backdrop), static_cast<QWidget *>(targetGroup)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
  }
}

void SampleWindow::applySampleColour(int r, int g, int b, int gammaTenths) {
  const QColor painted = paintedColour(r, g, b, gammaTenths);
  if (backgroundSelected()) {
    setBackColour(painted);
    backRgb_ = {r, g, b};
  } else {
    setTextColour(painted);
    textRgb_ = {r, g, b};
  }
  showContrast();
}

QString SampleWindow::contrastText() const {
  using pigmora::ContrastLevel;
  const double ratio = pigmora::ContrastRatio(textRgb_, backRgb_);
  QString verdict;
  switch (pigmora::ContrastLevelOf(ratio)) {
  case ContrastLevel::AAA:
    verdict = tr("AAA");
    break;
  case ContrastLevel::AA:
    verdict = tr("AA");
    break;
  case ContrastLevel::AALargeTextOnly: // the 18pt and 20pt lines are large text
    verdict = tr("AA（大きな文字のみ）");
    break;
  case ContrastLevel::Insufficient:
    verdict = tr("不足");
    break;
  }
  return tr("コントラスト比 %1:1 %2")
      .arg(QString::fromStdString(pigmora::ContrastRatioText(ratio)), verdict);
}

void SampleWindow::showContrast() {
  // Of the colours the BODY tag names, not of the ones painted under the gamma.
  const QString hint = tr("表示サンプル") + QLatin1Char('\n') + contrastText();
  const QString shown = backdrop->toolTip();
  if (hint == shown)
    return;
  setHint(backdrop, hint);
  // A hint on the screen now follows the colour too.
  if (QToolTip::isVisible() && QToolTip::text() == shown)
    QToolTip::showText(QCursor::pos(), hint, backdrop);
}

void SampleWindow::selectTarget() {
  // The editor shows the colour here too, through applySampleColour.
  const pigmora::Triple t = backgroundSelected() ? backRgb_ : textRgb_;
  editor_.setColour(t[0], t[1], t[2]);
}

void SampleWindow::copyBodyTag() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(pigmora::BodyTag(
      textRgb_[0], textRgb_[1], textRgb_[2], backRgb_[0], backRgb_[1], backRgb_[2])));
}

void SampleWindow::showAtRememberedPlace() {
  move(rememberedPlace_);
  if (isVisible()) {
    // Shown already, perhaps under another program's window: to the front, as a first show
    // puts it, without taking the keyboard. raise() alone would reach the server late.
    raise();
    QGuiApplication::sync();
  } else {
    show();
  }
}

void SampleWindow::hideRememberingPlace() {
  rememberedPlace_ = frameGeometry().topLeft();
  hide();
}

void SampleWindow::pressOnBackdrop(Qt::MouseButton button, QPoint globalPosition) {
  // The window follows the pointer while the button is held. Only the panel and its sample
  // lines report presses: the buttons and the radio group, captions and frame included,
  // never move the window.
  if (button == Qt::LeftButton)
    drag_->begin(globalPosition);
}

void SampleWindow::keyPressEvent(QKeyEvent *event) {
  // No control here takes typed text, so access keys act with or without Alt.
  if (!pressByAccessKey(this, event))
    QWidget::keyPressEvent(event);
}
