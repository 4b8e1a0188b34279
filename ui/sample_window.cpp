#include "sample_window.h"

#include "access_keys.h"
#include "hints.h"
#include "look.h"
#include "main_window.h"
#include "preview.h"
#include "window_mouse.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

TForm2 *Form2 = nullptr;

namespace {

struct SampleLine {
  int y;
  int pixelSize;
  const char *prefix;
};

// Label1..Label8, all at x = 0.
constexpr SampleLine kSampleLines[8] = {
    {48, 12, "9pt"},   {60, 13, "10pt"},  {72, 15, "11pt"},  {88, 16, "12pt"},
    {104, 19, "14pt"}, {124, 21, "16pt"}, {144, 24, "18pt"}, {168, 27, "20pt"},
};

const char *const kSampleText = " abcABCあいうアイウ甲乙丙丁";

} // namespace

TForm2::TForm2()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  Form2 = this;
  setWindowTitle(QStringLiteral("Pigmora. Sample"));
  setFixedSize(320, 200);
  setFont(GothicFont(16, true));
  setContextMenuPolicy(Qt::PreventContextMenu);
  // Shown from the main window, which keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  ShowHintsWhileProgramActive(this);

  Panel1 = new QWidget(this);
  Panel1->setGeometry(0, 0, 320, 200);
  Panel1->setAutoFillBackground(true);
  SetHint(Panel1, QString::fromUtf8("表示サンプル"));
  Drag = new WindowDrag(this);
  Drag->watch(Panel1);
  for (int i = 0; i < 8; ++i) {
    auto *label = new QLabel(Panel1);
    label->setFont(GothicFont(kSampleLines[i].pixelSize, false));
    // A fixed box, wider than the panel that clips it, so that nothing measures the
    // Japanese text before the window is first shown.
    label->setGeometry(0, kSampleLines[i].y, 2 * 320, 2 * kSampleLines[i].pixelSize);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Drag->watch(label);
    SampleLabels[i] = label;
  }

  Button2 = new QPushButton(QStringLiteral("&X"), Panel1);
  Button2->setGeometry(294, 2, 24, 24);
  SetHint(Button2, QString::fromUtf8("閉じる"));
  Button2->setAutoDefault(true);

  RadioGroup1 = new QGroupBox(QStringLiteral("&Object."), this);
  RadioGroup1->setGeometry(0, 0, 201, 42);
  RadioGroup1->setAutoFillBackground(true);
  SetHint(RadioGroup1, QString::fromUtf8("操作する対象を選択"));
  auto *columns = new QGridLayout(RadioGroup1);
  columns->setContentsMargins(6, 0, 6, 0);
  columns->setSpacing(0);
  radioButtons_ = new QButtonGroup(this);
  const char *const items[2] = {"文字 (&L)", "背景 (&B)"};
  for (int i = 0; i < 2; ++i) {
    RadioItems[i] = new QRadioButton(QString::fromUtf8(items[i]), RadioGroup1);
    columns->addWidget(RadioItems[i], 0, i);
    radioButtons_->addButton(RadioItems[i], i);
  }
  RadioItems[0]->setChecked(true);

  Button1 = new QPushButton(QStringLiteral("&Copy."), this);
  Button1->setGeometry(204, 2, 88, 38);
  Button1->setAutoDefault(true);

  setTabOrder(Button2, RadioItems[0]);
  setTabOrder(RadioItems[0], RadioItems[1]);
  setTabOrder(RadioItems[1], Button1);

  // Invisible commands: their keys act while this window has the keyboard.
  MenuClose = new QAction(this);
  MenuClose->setShortcut(QKeySequence(Qt::Key_End));
  MenuCopy = new QAction(this);
  MenuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  addActions({MenuClose, MenuCopy});

  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(MenuCopy, &QAction::triggered, this, &TForm2::Button1Click);
  connect(MenuClose, &QAction::triggered, this, &TForm2::Button2Click);
  connect(Drag, &WindowDrag::pressed, this, &TForm2::Panel1MouseDown);
  RightPressOpensMenu::install(this);
  connect(radioButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked)
      RadioGroup1Click();
  });

  FormCreate();
}

TForm2::~TForm2() {
  if (Form2 == this)
    Form2 = nullptr;
}

void TForm2::FormCreate() {
  for (int i = 0; i < 8; ++i) {
    SampleLabels[i]->setText(QString::fromLatin1(kSampleLines[i].prefix) +
                             QString::fromUtf8(kSampleText));
  }
  setTextColour(Qt::black);
  setBackColour(Qt::white);
  SetHint(Button1, QString::fromUtf8("クリップボードへ\nBODY Tag でコピー"));
  SampleText = {0, 0, 0};
  SampleBack = {255, 255, 255};
  Form1->SampleReady = true;
  // Never above the screen's top, where it could not be seen whole.
  Form1->SampleTop =
      std::max(0, QGuiApplication::primaryScreen()->geometry().height() - height() - 32);
  Form1->SampleLeft = 16;
  move(Form1->SampleLeft, Form1->SampleTop);
  Button2->setFocus(); // the first activation lands on the close button
}

bool TForm2::backgroundSelected() const { return radioButtons_->checkedId() != 0; }

void TForm2::setTextColour(const QColor &colour) {
  for (QWidget *w : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(RadioGroup1)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
  }
}

void TForm2::setBackColour(const QColor &colour) {
  for (QWidget *w : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(RadioGroup1)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
  }
}

void TForm2::ApplySampleColour(int r, int g, int b, int p) {
  const QColor painted = PaintedColour(r, g, b, p);
  if (backgroundSelected()) {
    setBackColour(painted);
    SampleBack = {r, g, b};
  } else {
    setTextColour(painted);
    SampleText = {r, g, b};
  }
}

void TForm2::RadioGroup1Click() {
  const pigmora::Triple t = backgroundSelected() ? SampleBack : SampleText;
  for (int k = 0; k < 3; ++k)
    Form1->SetRgbComponent(k, t[k]);
  ApplySampleColour(t[0], t[1], t[2], Form1->gamma());
  Form1->SetColour(t[0], t[1], t[2]);
}

void TForm2::Button1Click() {
  Form1->CopyBodyTag(SampleText[0], SampleText[1], SampleText[2], SampleBack[0], SampleBack[1],
                     SampleBack[2]);
}

void TForm2::Button2Click() {
  Form1->SampleTop = frameGeometry().top();
  Form1->SampleLeft = frameGeometry().left();
  hide();
}

void TForm2::Panel1MouseDown(Qt::MouseButton button, QPoint globalPosition) {
  // The window follows the pointer while the button is held. Only the panel and its sample
  // lines report presses: the buttons and the radio group, captions and frame included,
  // never move the window.
  if (button == Qt::LeftButton)
    Drag->begin(globalPosition);
}

void TForm2::keyPressEvent(QKeyEvent *event) {
  // No control here takes typed text, so access keys act with or without Alt.
  if (!PressByAccessKey(this, event))
    QWidget::keyPressEvent(event);
}
