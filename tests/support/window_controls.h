// The windows' controls as the tests reach them: by objectName, as a user's tools would, never
// through the windows' members.
#pragma once

#include "ui/controls/edit_field.h"
#include "ui/controls/hue_strip.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <array>
#include <memory>
#include <unordered_map>

namespace testing_support {

// The window's control of that name. A missing one ends the run at once: every check after it
// would read through a null pointer.
template <typename T> T *Control(const QObject &window, const QString &name) {
  T *control = window.findChild<T *>(name);
  if (!control)
    qFatal("no control named %s", qPrintable(name));
  return control;
}

template <typename T, std::size_t N>
std::array<T *, N> Controls(const QObject &window, const char *name) {
  std::array<T *, N> controls;
  for (std::size_t i = 0; i < N; ++i)
    controls[i] = Control<T>(window, QLatin1String(name) + QString::number(i));
  return controls;
}

// The main window's controls. Row k (0..2) shows component k of the active model.
struct MainWindowControls {
  explicit MainWindowControls(const MainWindow &w)
      : modelTabs(Control<TabFrame>(w, "modelTabs")),
        rowCaptions(Controls<QLabel, 3>(w, "rowCaption")),
        rowSliders(Controls<QSlider, 3>(w, "rowSlider")),
        rowFields(Controls<EditField, 3>(w, "rowField")),
        rowArrows(Controls<SpinArrows, 3>(w, "rowArrows")),
        hueStrip(Control<HueStrip>(w, "hueStrip")),
        gammaCaption(Control<QLabel>(w, "gammaCaption")),
        gammaSlider(Control<QSlider>(w, "gammaSlider")),
        gammaField(Control<EditField>(w, "gammaField")),
        gammaArrows(Control<SpinArrows>(w, "gammaArrows")),
        gammaUnit(Control<QLabel>(w, "gammaUnit")),
        copyButton(Control<QPushButton>(w, "copyButton")),
        sampleButton(Control<QPushButton>(w, "sampleButton")),
        basicColoursButton(Control<QPushButton>(w, "basicColoursButton")),
        randomButton(Control<QPushButton>(w, "randomButton")),
        preview(Control<PreviewPanel>(w, "preview")),
        codeField(Control<EditField>(w, "codeField")),
        onTopTimer(Control<QTimer>(w, "onTopTimer")),
        commandMenu(Control<QMenu>(w, "commandMenu")),
        stayOnTopAction(Control<QAction>(w, "stayOnTopAction")) {}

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
  QTimer *onTopTimer;
  QMenu *commandMenu;
  QAction *stayOnTopAction;
};

struct SampleWindowControls {
  explicit SampleWindowControls(const SampleWindow &w)
      : backdrop(Control<QWidget>(w, "backdrop")),
        sampleLines(Controls<QLabel, 8>(w, "sampleLine")),
        copyButton(Control<QPushButton>(w, "copyButton")),
        closeButton(Control<QPushButton>(w, "closeButton")),
        targetGroup(Control<QGroupBox>(w, "targetGroup")),
        targetButtons(Controls<QRadioButton, 2>(w, "targetButton")) {}

  QWidget *backdrop;
  std::array<QLabel *, 8> sampleLines; // 9pt .. 20pt
  QPushButton *copyButton;
  QPushButton *closeButton;
  QGroupBox *targetGroup;
  std::array<QRadioButton *, 2> targetButtons;
};

struct PaletteWindowControls {
  explicit PaletteWindowControls(const PaletteWindow &w)
      : swatches(Controls<QFrame, 16>(w, "swatch")) {}

  std::array<QFrame *, 16> swatches;
};

// The controls of a window, found once and kept until the window is destroyed: the soak test
// and the field fuzzer read them after every action, and finding them walks the whole tree.
template <typename Controls, typename Window>
const Controls &FoundControls(const Window &window) {
  // Never destroyed, so a window deleted while the program's statics go still finds it.
  static auto *found = new std::unordered_map<const QObject *, std::unique_ptr<Controls>>;
  auto known = found->find(&window);
  if (known == found->end()) {
    known = found->emplace(&window, std::make_unique<Controls>(window)).first;
    QObject::connect(&window, &QObject::destroyed,
                     [gone = static_cast<const QObject *>(&window)] { found->erase(gone); });
  }
  return *known->second;
}

inline const MainWindowControls &ControlsOf(const MainWindow &window) {
  return FoundControls<MainWindowControls>(window);
}
inline const SampleWindowControls &ControlsOf(const SampleWindow &window) {
  return FoundControls<SampleWindowControls>(window);
}
inline const PaletteWindowControls &ControlsOf(const PaletteWindow &window) {
  return FoundControls<PaletteWindowControls>(window);
}

} // namespace testing_support

// What the tests read of the main window beyond its controls: its echo guard and each
// applyRows, for watching the echo chains.
struct MainWindowTestAccess {
  static bool isUpdating(const MainWindow &window) { return window.isUpdating(); }
  // Records every applyRows from now on.
  static std::unique_ptr<QSignalSpy> watchRowsApplied(MainWindow *window) {
    return std::make_unique<QSignalSpy>(window, &MainWindow::rowsApplied);
  }
};
