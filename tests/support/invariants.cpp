/*
 * Compares what the windows show with the main window's own colour state and describes the first
 * mismatch. The state's RGB is the reference for the code field, the preview and the sample
 * window's selected target, while each row and the gamma controls are held against each other. The
 * order matters: the range check on RGB comes before the values are formatted or painted, and the
 * preview check uses the gamma slider's value after that has been checked.
 */
#include "tests/support/invariants.h"

#include "colour/preview.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/look/painted_colour.h"
#include "ui/main_window.h"
#include "ui/sample_window.h"

#include <QSlider>
#include <QTimer>

namespace testing_support {

QString BrokenInvariant(const MainWindow &window, const SampleWindow *sample, bool grab) {
  const MainWindowControls &controls = ControlsOf(window);
  const pigmora::Triple rgb = window.colourState().Rgb;
  for (int c : rgb)
    if (c < 0 || c > 255)
      return QStringLiteral("RGB (%1, %2, %3) is out of range")
          .arg(rgb[0])
          .arg(rgb[1])
          .arg(rgb[2]);
  if (controls.codeField->text() != Hex(rgb))
    return QStringLiteral("the code field reads %1 for %2")
        .arg(Shown(controls.codeField->text()), Hex(rgb));
  // The guard may be set only while the rows are being written, so this must be called between
  // actions, not from inside a row update.
  if (MainWindowTestAccess::isUpdating(window))
    return QStringLiteral("the rows are left marked as being written");
  for (int k = 0; k < 3; ++k) {
    const auto value = PlainDecimal(controls.rowFields[size_t(k)]->text());
    const SpinArrows *spin = controls.rowArrows[size_t(k)];
    const QSlider *slider = controls.rowSliders[size_t(k)];
    if (spin->maximum() != slider->maximum())
      return QStringLiteral("row %1: arrows up to %2, slider up to %3")
          .arg(k + 1)
          .arg(spin->maximum())
          .arg(slider->maximum());
    // Text the arrows and slider cannot follow is let through, as a user may leave it half typed.
    // With a maximum of 255, "300" and "12a" are skipped, while "+7" requires both controls to
    // hold 7.
    if (value && *value >= 0 && *value <= spin->maximum() &&
        (spin->value() != *value || slider->value() != *value))
      return QStringLiteral("row %1 reads %2, its arrows hold %3 and its slider %4")
          .arg(k + 1)
          .arg(*value)
          .arg(spin->value())
          .arg(slider->value());
  }
  const int gamma = controls.gammaSlider->value();
  if (gamma < pigmora::kGammaMin || gamma > pigmora::kGammaMax)
    return QStringLiteral("gamma %1").arg(gamma);
  const auto typedGamma = PlainDecimal(controls.gammaField->text());
  // As with the rows, only a typed number within the gamma range binds the arrows and the slider.
  if (typedGamma && *typedGamma >= pigmora::kGammaMin && *typedGamma <= pigmora::kGammaMax &&
      (controls.gammaArrows->value() != *typedGamma || gamma != *typedGamma))
    return QStringLiteral("the gamma field reads %1, its arrows hold %2 and its slider %3")
        .arg(*typedGamma)
        .arg(controls.gammaArrows->value())
        .arg(gamma);
  if (controls.onTopTimer->isActive() != window.onTop())
    return QStringLiteral("the stay-on-top timer is %1 while stay-on-top is %2")
        .arg(controls.onTopTimer->isActive() ? "running" : "stopped",
             window.onTop() ? "on" : "off");
  const QColor painted = paintedColour(rgb[0], rgb[1], rgb[2], gamma);
  if (controls.preview->colour() != painted)
    return QStringLiteral("the preview holds %1 for %2 at gamma %3")
        .arg(controls.preview->colour().name(), Hex(rgb))
        .arg(gamma);
  if (grab) {
    // The check above reads the colour the panel stores; this one renders the panel, so a fault in
    // its painting shows too.
    const QColor seen = controls.preview->grab().toImage().pixelColor(1, 1);
    if (seen != painted)
      return QStringLiteral("the preview paints %1 for %2").arg(seen.name(), painted.name());
  }
  if (!sample)
    return {};
  // The sample window's selected target always carries the current colour.
  const bool back = sample->backgroundSelected();
  const pigmora::Triple target = back ? sample->backRgb() : sample->textRgb();
  const QColor targetPainted = ControlsOf(*sample).backdrop->palette().color(
      back ? QPalette::Window : QPalette::WindowText);
  // The target keeps the plain RGB, while its palette carries the colour painted at the current
  // gamma, so the two are compared with different values.
  if (target != rgb || targetPainted != painted)
    return QStringLiteral("the sample's %1 is %2, painted %3, for %4")
        .arg(back ? "background" : "text", Hex(target), targetPainted.name(), Hex(rgb));
  return {};
}

} // namespace testing_support
