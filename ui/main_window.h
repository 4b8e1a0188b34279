#pragma once

#include "colour/colour_state.h"
#include "ui/colour_editor.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <random>

class EditField;
class HueStrip;
class PassingNote;
class PreviewPanel;
class CommandKeys;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class SampleWindow;
class ScreenPicker;
class SpinArrows;
class TabFrame;
struct ModelTab;

// The main window: the colour in the model of the selected tab as three rows of slider,
// field and spin arrows, the gamma row, the code field and the preview. It is the one
// writer of the colour; the sample window and the palette hand it their choices.
class MainWindow : public QWidget, public ColourEditor {
  Q_OBJECT

public:
  // The gamma the preview starts at: 1.8, or 2.2 when the program was given any argument.
  enum class StartGamma { OnePointEight, TwoPointTwo };

  explicit MainWindow(StartGamma startGamma = StartGamma::OnePointEight,
                      QWidget *parent = nullptr);
  ~MainWindow() override;

  // The sample window that follows the colour from now on, and that the sample command
  // shows. Until one is given, a colour change touches this window only.
  void setSampleWindow(SampleWindow *sample);

  // Writes three component values into the rows, then refreshes.
  void showTriple(int a, int b, int c);
  // Rewrites the code field and the preview from the current colour.
  void refreshPreview();
  // Makes (r, g, b) the current colour and shows it in the active model: the one way of a
  // whole new colour, from the commands, the palette, a pick and the sample window.
  void setColour(int r, int g, int b) override;
  // Takes the three spin positions as the active model's triple.
  void applyRows();
  void centrePointerOnHueStrip();
  // Every 2.5 s while staying on top: back to the top if another window came over.
  void keepOnTop();

  // The commands.
  void copyCode();
  void showSampleWindow();
  void showBasicColours();
  void chooseRandomColour();
  // Picks a colour from anywhere on the screen.
  void pickFromScreen();
  // Makes the CSS colour on the clipboard the current colour; says so beside the pointer
  // when the clipboard holds none.
  void pasteCode();
  // Puts the current colour on the clipboard as CSS writes it: form 0..4 is lower-case
  // hex, rgb(), hsl(), oklch() and the (nearest) named colour.
  void copyCssForm(int form);
  void takeNegative();
  void toggleStayOnTop();
  void showAbout();
  void exitProgram();

  const pigmora::ColourState &colourState() const { return colour_; }
  bool onTop() const { return onTop_; }
  const QString &aboutText() const { return aboutText_; }
  int gamma() const override;

signals:
  // The Exit command or the window's close: the program should end now.
  void endRequested();

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  // Reads the echo guard and watches rowsApplied; for the tests alone.
  friend struct MainWindowTestAccess;
  // The context menu's rows, in order.
  struct MenuItem;
  static const MenuItem kMenuItems[];

  // Emitted by every applyRows, for watching the echo chains.
  Q_SIGNAL void rowsApplied();
  bool isUpdating() const { return updating_; }

  void setUpAtStart(StartGamma startGamma);
  void createControls();
  // Each control's objectName: its member's name.
  void nameControls();
  void createCommands();
  // Runs a modal part of a command with the timer off, and back on if staying on top.
  void withTimerPaused(const std::function<void()> &modal);
  // The same, for a modal part that does not block: paused until resumeTimer.
  void pauseTimer();
  void resumeTimer();
  // After a modal window has closed: the keyboard comes back here.
  void takeKeyboardBack();
  void placeAtBottomRight();
  // Captions, hints and the first row's range of a tab's model.
  void showModelTab(const ModelTab &tab);

  void rowSliderMoved();
  void rowFieldEdited();
  void rowArrowsStepped();
  void leaveFirstRowField();
  void leaveComponentField(EditField *field);
  void gammaSliderMoved();
  // The gamma field edited or its arrows stepped: the slider follows the spin's number.
  void gammaSpinMoved();
  void leaveGammaField();
  void leaveCodeField();
  void switchModel();

  // Converts the field's text and writes it back limited to 0..maximum; a text that is not
  // an integer brings up the error box instead and changes nothing.
  void leaveNumberField(EditField *field, int maximum);
  void raiseToTop();
  // Writes the current colour's #RRGGBB into the code field.
  void showCode();
  // The CSS forms' texts of the current colour: what the submenu shows, and what it copies.
  QString cssFormShown(int form) const;
  QString cssFormCopied(int form) const;
  void showCssForms();

  pigmora::ColourState colour_;
  bool updating_ = false;
  bool onTop_ = true;
  int modalsOpen_ = 0; // About boxes, palettes and picks open now, one inside another at times
  QString aboutText_;
  CommandKeys *commandKeys_ = nullptr;
  ScreenPicker *picker_ = nullptr; // made on the first pick
  PassingNote *note_ = nullptr;    // made on the first paste without a colour
  QMargins frameMargins_;
  std::mt19937 random_;
  QPointer<SampleWindow> sampleWindow_;

  // The controls, each named by its member's name (an array's by the name and the index,
  // "rowField0"). Row k (0..2) shows component k of the active model.
  TabFrame *modelTabs;
  std::array<QLabel *, 3> rowCaptions;
  std::array<QSlider *, 3> rowSliders;
  std::array<EditField *, 3> rowFields;
  std::array<SpinArrows *, 3> rowArrows;
  HueStrip *hueStrip;
  QLabel *gammaCaption;
  QSlider *gammaSlider;
  EditField *gammaField;
  SpinArrows *gammaArrows;
  QLabel *gammaUnit;
  QPushButton *copyButton;
  QPushButton *sampleButton;
  QPushButton *basicColoursButton;
  QPushButton *randomButton;
  PreviewPanel *preview;
  EditField *codeField;
  QTimer *onTopTimer; // every 2.5 s while staying on top
  QMenu *commandMenu;
  QAction *copyAction;
  QAction *stayOnTopAction;
  QAction *sampleAction;
  QAction *basicColoursAction;
  QAction *negativeAction;
  QAction *randomAction;
  QAction *pickAction;
  QMenu *cssFormsMenu;
  std::array<QAction *, 5> cssFormActions; // hex, rgb(), hsl(), oklch(), name
  QAction *pasteCodeAction;
  QAction *aboutAction;
  QAction *exitAction;
};
