// What a screen reader can say of the controls that show no text of their own.
#include "tests/support/window_controls.h"
#include "ui/controls/hue_strip.h"
#include "ui/controls/preview_panel.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include <QAccessible>
#include <QFrame>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using testing_support::ControlsOf;

namespace {

// The name as Qt's accessibility layer would report it. A widget without an accessible interface
// gives an empty string, so it fails as an unnamed control instead of crashing the test.
QString NameOf(QWidget *w) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

QString DescriptionOf(QWidget *w) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Description) : QString();
}

} // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

private slots:
  void textlessControlsOfTheMainWindowAreNamedByTheirHints() {
    MainWindow window;
    // Built from the main window, so declared after it and destroyed first.
    SampleWindow sample(window);
    window.setSampleWindow(&sample);
    QList<QWidget *> textless;
    for (QSlider *w : window.findChildren<QSlider *>())
      textless << w;
    for (SpinArrows *w : window.findChildren<SpinArrows *>())
      textless << w;
    textless << ControlsOf(window).preview << ControlsOf(window).hueStrip;
    // Four sliders, four arrow pairs, the preview and the hue strip. Without the count, a search
    // that found nothing would let the loop below pass unrun.
    QCOMPARE(textless.size(), 4 + 4 + 2);
    for (QWidget *w : textless) {
      // Checked first, because an empty name would equal an empty hint in the next comparison.
      QVERIFY2(!NameOf(w).isEmpty(), w->metaObject()->className());
      QCOMPARE(NameOf(w), w->toolTip());
      QCOMPARE(DescriptionOf(w), w->toolTip());
    }
    for (SpinArrows *spin : window.findChildren<SpinArrows *>())
      for (QToolButton *arrow : spin->findChildren<QToolButton *>()) {
        // The two arrows share their parent's hint, so the suffix is what tells them apart; the
        // description stays the bare hint.
        QVERIFY2(NameOf(arrow) == spin->toolTip() + " up" ||
                     NameOf(arrow) == spin->toolTip() + " down",
                 qPrintable(NameOf(arrow)));
        QCOMPARE(DescriptionOf(arrow), spin->toolTip());
      }
  }

  // A tab switch renames the rows' controls along with their hints.
  void namesFollowTheSelectedModel() {
    MainWindow window;
    SampleWindow sample(window);
    window.setSampleWindow(&sample);
    ControlsOf(window).modelTabs->tabBar()->setCurrentIndex(1); // RGB
    QCOMPARE(NameOf(ControlsOf(window).rowSliders[0]), QStringLiteral("赤"));
    QCOMPARE(NameOf(ControlsOf(window).rowArrows[2]), QStringLiteral("青"));
    // The first child may be either arrow, so only the start of the name is checked.
    QVERIFY(NameOf(ControlsOf(window).rowArrows[1]->findChildren<QToolButton *>().first())
                .startsWith("緑"));
  }

  void swatchesAndTheSamplePanelAreNamed() {
    MainWindow window;
    SampleWindow sample(window);
    // 21.00:1 is the ratio of black against white: (1 + 0.05) / (0 + 0.05).
    window.setSampleWindow(&sample);
    // The panel's hint, and so its name, tells the contrast of the pair under its own line.
    QCOMPARE(NameOf(ControlsOf(sample).backdrop),
             QStringLiteral("表示サンプル\nコントラスト比 21.00:1 AAA"));
    QCOMPARE(DescriptionOf(ControlsOf(sample).backdrop),
             QStringLiteral("表示サンプル\nコントラスト比 21.00:1 AAA"));
    PaletteWindow palette(&window);
    // A swatch's index is its key read as a hexadecimal digit, so swatch 10 answers to key A. The
    // name carries the colour's name, the description its code and key.
    QCOMPARE(NameOf(ControlsOf(palette).swatches[1]), QStringLiteral("navy"));
    QCOMPARE(DescriptionOf(ControlsOf(palette).swatches[1]), QStringLiteral("#000080, key 1"));
    QCOMPARE(NameOf(ControlsOf(palette).swatches[15]), QStringLiteral("white"));
    QCOMPARE(DescriptionOf(ControlsOf(palette).swatches[10]), QStringLiteral("#FF0000, key A"));
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
