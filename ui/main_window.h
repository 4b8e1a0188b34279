#pragma once

#include "colour_state.h"

#include <QWidget>

#include <array>
#include <functional>
#include <random>

class EditField;
class HueStrip;
class PreviewPanel;
class CommandKeys;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class ScreenPicker;
class SpinArrows;
class TabFrame;
struct ModelTab;

// The main window: the colour in the model of the selected tab as three rows of slider,
// field and spin arrows, the gamma row, the code field and the preview.
class TForm1 : public QWidget {
  Q_OBJECT

public:
  // argumentCount: the command-line arguments left after the toolkit took its own; any at
  // all start the preview at gamma 2.2 instead of 1.8.
  explicit TForm1(int argumentCount = 0, QWidget *parent = nullptr);
  ~TForm1() override;

  // Writes three component values into the rows, then refreshes.
  void ShowTriple(int a, int b, int c);
  // Rewrites the code field and the preview from the current colour.
  void RefreshPreview();
  // Makes (r, g, b) the current colour and shows it in the active model.
  void SetColour(int r, int g, int b);
  void SetRgbComponent(int index, int value) { Colour.SetRgbComponent(index, value); }
  // A whole new colour from a command or the palette: SetRgbComponent for each component,
  // then SetColour, which writes the same RGB again and shows it.
  void ChooseColour(int r, int g, int b);
  // Takes the three spin positions as the active model's triple.
  void ApplyControls();
  void CentreCursorOnHueStrip();
  // Every 2.5 s while staying on top: back to the top if another window came over.
  void Timer1Timer();

  // Puts the BODY tag of text and background colour on the clipboard.
  void CopyBodyTag(int textR, int textG, int textB, int backR, int backG, int backB);

  // The commands.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  // Picks a colour from anywhere on the screen.
  void Pick1Click();
  void Negative1Click();
  void StayOTClick();
  void About1Click();
  void Exit1Click();

  const pigmora::ColourState &colourState() const { return Colour; }
  bool onTop() const { return OnTop; }
  const QString &aboutText() const { return AboutText; }
  bool isUpdating() const { return Updating; }
  int gamma() const;
  QTimer *timer() const { return Timer1; }

  // The controls, by the names the handlers use; the other windows and the tests reach them.
  TabFrame *TabControl1;
  std::array<QLabel *, 3> RowLabels;    // Label1..Label3
  std::array<QSlider *, 3> RowSliders;  // TrackBar1..TrackBar3
  std::array<EditField *, 3> RowFields; // Edit1..Edit3
  std::array<SpinArrows *, 3> RowSpins; // UpDown1..UpDown3
  HueStrip *Image1;
  QLabel *Label7;
  QSlider *TrackBar7;
  EditField *Edit8;
  SpinArrows *UpDown7;
  QLabel *Label8;
  QPushButton *Button1;
  QPushButton *Button2;
  QPushButton *Button3;
  QPushButton *Button4;
  PreviewPanel *Panel1;
  EditField *Edit7;
  QTimer *Timer1;
  QMenu *PopupMenu1;
  QAction *Copy1;
  QAction *StayOT;
  QAction *Sample1;
  QAction *W3Colour1;
  QAction *Negative1;
  QAction *Randome1;
  QAction *Pick1;
  QAction *About1;
  QAction *Exit1;

  // Shared with the sample window.
  bool SampleReady = false;
  int SampleTop = 0;
  int SampleLeft = 0;

  // Ends the program; the Exit command and closing the window call it.
  std::function<void()> Terminate;

signals:
  // Emitted by every ApplyControls, for watching the echo chains.
  void controlsApplied();

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void FormCreate(int argumentCount);
  void CreateControls();
  void CreateCommands();
  // Runs a modal part of a command with the timer off, and back on if staying on top.
  void WithTimerPaused(const std::function<void()> &modal);
  // The same, for a modal part that does not block: paused until ResumeTimer.
  void PauseTimer();
  void ResumeTimer();
  // After a modal window has closed: the keyboard comes back here.
  void TakeKeyboardBack();
  void PlaceAtBottomRight();
  // Captions, hints and the first row's range of a tab's model.
  void ShowModelTab(const ModelTab &tab);

  void TrackBar1Change();
  void Edit1Change();
  void UpDown1Click();
  void Edit1Exit();
  void Edit2Exit(EditField *field);
  void TrackBar7Change();
  void Edit8Change();
  void UpDown7Click();
  void Edit8Exit();
  void Edit7Exit();
  void TabControl1Change();

  // Converts the field's text and writes it back limited to 0..maximum; a text that is not
  // an integer brings up the error box instead and changes nothing.
  void LeaveNumberField(EditField *field, int maximum);
  void RaiseToTop();
  // Writes the current colour's #RRGGBB into the code field.
  void ShowCode();

  pigmora::ColourState Colour;
  bool Updating = false;
  bool OnTop = true;
  int ModalsOpen = 0; // About boxes, palettes and picks open now, one inside another at times
  QString AboutText;
  CommandKeys *commandKeys_ = nullptr;
  ScreenPicker *Picker = nullptr; // made on the first pick
  QMargins FrameMargins;
  std::mt19937 Random;
};

// The one main window.
extern TForm1 *Form1;
