// The windows' parts as the tests reach them: by objectName, as a user's tools would, never
// through the windows' members.
#pragma once

#include "edit_field.h"
#include "hue_strip.h"
#include "main_window.h"
#include "palette_window.h"
#include "preview_panel.h"
#include "sample_window.h"
#include "spin_arrows.h"
#include "tab_frame.h"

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

namespace testing_support {

// The window's part of that name. A missing one ends the run at once: every check after it
// would read through a null pointer.
template <typename T> T *Part(const QObject &window, const QString &name) {
  T *part = window.findChild<T *>(name);
  if (!part)
    qFatal("no part named %s", qPrintable(name));
  return part;
}

template <typename T, std::size_t N>
std::array<T *, N> Parts(const QObject &window, const char *name) {
  std::array<T *, N> parts;
  for (std::size_t i = 0; i < N; ++i)
    parts[i] = Part<T>(window, QLatin1String(name) + QString::number(i));
  return parts;
}

// The main window's controls. Row k (0..2) shows component k of the active model.
struct MainWindowParts {
  explicit MainWindowParts(const MainWindow &w)
      : modelTabs(Part<TabFrame>(w, "modelTabs")),
        rowCaptions(Parts<QLabel, 3>(w, "rowCaption")),
        rowSliders(Parts<QSlider, 3>(w, "rowSlider")),
        rowFields(Parts<EditField, 3>(w, "rowField")),
        rowArrows(Parts<SpinArrows, 3>(w, "rowArrows")),
        hueStrip(Part<HueStrip>(w, "hueStrip")), gammaCaption(Part<QLabel>(w, "gammaCaption")),
        gammaSlider(Part<QSlider>(w, "gammaSlider")),
        gammaField(Part<EditField>(w, "gammaField")),
        gammaArrows(Part<SpinArrows>(w, "gammaArrows")),
        gammaUnit(Part<QLabel>(w, "gammaUnit")), copyButton(Part<QPushButton>(w, "copyButton")),
        sampleButton(Part<QPushButton>(w, "sampleButton")),
        basicColoursButton(Part<QPushButton>(w, "basicColoursButton")),
        randomButton(Part<QPushButton>(w, "randomButton")),
        preview(Part<PreviewPanel>(w, "preview")), codeField(Part<EditField>(w, "codeField")),
        onTopTimer(Part<QTimer>(w, "onTopTimer")), commandMenu(Part<QMenu>(w, "commandMenu")),
        stayOnTopAction(Part<QAction>(w, "stayOnTopAction")) {}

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

struct SampleWindowParts {
  explicit SampleWindowParts(const SampleWindow &w)
      : backdrop(Part<QWidget>(w, "backdrop")), sampleLines(Parts<QLabel, 8>(w, "sampleLine")),
        copyButton(Part<QPushButton>(w, "copyButton")),
        closeButton(Part<QPushButton>(w, "closeButton")),
        targetGroup(Part<QGroupBox>(w, "targetGroup")),
        targetButtons(Parts<QRadioButton, 2>(w, "targetButton")) {}

  QWidget *backdrop;
  std::array<QLabel *, 8> sampleLines; // 9pt .. 20pt
  QPushButton *copyButton;
  QPushButton *closeButton;
  QGroupBox *targetGroup;
  std::array<QRadioButton *, 2> targetButtons;
};

struct PaletteWindowParts {
  explicit PaletteWindowParts(const PaletteWindow &w)
      : swatches(Parts<QFrame, 16>(w, "swatch")) {}

  std::array<QFrame *, 16> swatches;
};

inline MainWindowParts PartsOf(const MainWindow &window) { return MainWindowParts(window); }
inline SampleWindowParts PartsOf(const SampleWindow &window) {
  return SampleWindowParts(window);
}
inline PaletteWindowParts PartsOf(const PaletteWindow &window) {
  return PaletteWindowParts(window);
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
