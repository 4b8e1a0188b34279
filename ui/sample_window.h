#pragma once

#include "colour/colour_state.h"

#include <QPoint>
#include <QWidget>

#include <array>

class ColourEditor;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class WindowDrag;

// The sample window: eight lines of text in eight sizes, in the text colour on the
// background colour, and the BODY tag that names the pair. The main window's colour goes
// to whichever of the two is selected; selecting the other hands its colour to the editor.
class SampleWindow : public QWidget {
  Q_OBJECT

public:
  // The editor outlives the window.
  explicit SampleWindow(ColourEditor &editor);

  // The current main colour under gamma setting gammaTenths, painted into the selected
  // target.
  void applySampleColour(int r, int g, int b, int gammaTenths);

  bool backgroundSelected() const;
  const pigmora::Triple &textRgb() const { return textRgb_; }
  const pigmora::Triple &backRgb() const { return backRgb_; }

  // Shows the window where it was last hidden by its own close (at first, the bottom left
  // of the screen), even when it has been dragged elsewhere since.
  void showAtRememberedPlace();
  QPoint rememberedPlace() const { return rememberedPlace_; }

  // Puts the BODY tag of the text and background colours on the clipboard.
  void copyBodyTag();
  void hideRememberingPlace();

protected:
  void keyPressEvent(QKeyEvent *event) override;

  // The contrast of the text colour on the background colour, its verdict after it:
  // "コントラスト比 4.47:1 AA（大きな文字のみ）". The panel's hint holds it under its own line.
  QString contrastText() const;

private:
  void showStartColours();
  void showContrast();
  void selectTarget();
  void pressOnBackdrop(Qt::MouseButton button, QPoint globalPosition);
  void setTextColour(const QColor &colour);
  void setBackColour(const QColor &colour);

  pigmora::Triple textRgb_{0, 0, 0};
  pigmora::Triple backRgb_{255, 255, 255};
  ColourEditor &editor_;
  QPoint rememberedPlace_;
  QButtonGroup *targetIds_;
  WindowDrag *drag_;

  // The controls, each named by its member's name (an array's by the name and the index,
  // "sampleLine0").
  QWidget *backdrop;
  std::array<QLabel *, 8> sampleLines; // 9pt .. 20pt
  QPushButton *copyButton;
  QPushButton *closeButton;
  QGroupBox *targetGroup;
  std::array<QRadioButton *, 2> targetButtons;
  QAction *closeAction;
  QAction *copyAction;
};
