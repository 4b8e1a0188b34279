#pragma once

#include "colour_state.h"

#include <QWidget>

#include <array>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class WindowDrag;

// The sample window: eight lines of text in eight sizes, in the text colour on the
// background colour, and the BODY tag that names the pair. The main window's colour goes
// to whichever of the two is selected.
// Create it after the main window: it registers itself with Form1 as it is built.
class TForm2 : public QWidget {
  Q_OBJECT

public:
  TForm2();
  ~TForm2() override;

  // The current main colour under gamma setting p, painted into the selected target.
  void ApplySampleColour(int r, int g, int b, int p);

  bool backgroundSelected() const;
  const pigmora::Triple &sampleText() const { return SampleText; }
  const pigmora::Triple &sampleBack() const { return SampleBack; }

  void Button1Click();
  void Button2Click();

  QWidget *Panel1;
  std::array<QLabel *, 8> SampleLabels; // Label1..Label8
  QPushButton *Button1;
  QPushButton *Button2;
  QGroupBox *RadioGroup1;
  std::array<QRadioButton *, 2> RadioItems;
  QAction *MenuClose;
  QAction *MenuCopy;

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void FormCreate();
  void RadioGroup1Click();
  void Panel1MouseDown(Qt::MouseButton button, QPoint globalPosition);
  void setTextColour(const QColor &colour);
  void setBackColour(const QColor &colour);

  pigmora::Triple SampleText{0, 0, 0};
  pigmora::Triple SampleBack{255, 255, 255};
  QButtonGroup *radioButtons_;
  WindowDrag *Drag;
};

// The one sample window, once it exists.
extern TForm2 *Form2;
