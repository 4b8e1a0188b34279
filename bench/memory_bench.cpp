// Resident memory across long use: 2,000 showings of the palette, 2,000 switches of
// stay-on-top and 100,000 colour changes through the sliders, the fields, the commands and
// the gamma row, with the resident size (VmRSS) printed before, between and after the
// phases. A window that leaks shows a column that climbs; a sound one stays flat once the
// first showing of each window has been paid for.
//
//   memory_bench [palettes] [toggles] [changes] [pixmap-cache-kB]
//
// The style keeps pixmaps of controls drawn in each colour in Qt's pixmap cache, which the
// program turns off as this bench does by default; the last argument sets that cache's
// limit instead (Qt's default is 10240), to show how much it would grow. Runs offscreen unless
// QT_QPA_PLATFORM names another platform.
#include "ui/controls/edit_field.h"
#include "ui/controls/tab_frame.h"
#include "ui/look/style_cache.h"
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include <QApplication>
#include <QFile>
#include <QPixmapCache>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

long ResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

long warm = 0;

void Report(const char *phase) {
  const long now = ResidentKiB();
  if (warm > 0)
    std::printf("%-34s %8ld kB  %+7ld kB since warm-up\n", phase, now, now - warm);
  else
    std::printf("%-34s %8ld kB\n", phase, now);
  std::fflush(stdout);
}

int Count(int argc, char **argv, int index, int fallback) {
  return argc > index ? std::atoi(argv[index]) : fallback;
}

// One showing of the palette, closed from inside its own loop: every other one chooses a
// colour, the rest close without one.
void ShowPalette(MainWindow &window, int round) {
  QTimer::singleShot(0, &window, [round] {
    auto *palette = qobject_cast<PaletteWindow *>(QApplication::activeModalWidget());
    if (!palette)
      return;
    if (round % 2)
      palette->chooseBasicColour(round % 16);
    else
      palette->closeWithoutChoosing();
  });
  window.showBasicColours();
}

// One colour change by one of the ways a user makes it.
void ChangeColour(MainWindow &window, std::mt19937 &random, int round) {
  const int k = int(random() % 3);
  switch (round % 5) {
  case 0:
    window.findChild<QSlider *>(QStringLiteral("rowSlider%1").arg(k))
        ->setValue(int(random() % 256));
    break;
  case 1:
    window.findChild<EditField *>(QStringLiteral("rowField%1").arg(k))
        ->setText(QString::number(random() % 256));
    break;
  case 2:
    window.setColour(int(random() % 256), int(random() % 256), int(random() % 256));
    break;
  case 3:
    window.takeNegative();
    break;
  default:
    window.findChild<QSlider *>(QStringLiteral("gammaSlider"))
        ->setValue(10 + int(random() % 13));
    break;
  }
  if (round % 997 == 0)
    window.findChild<TabFrame *>(QStringLiteral("modelTabs"))
        ->tabBar()
        ->setCurrentIndex(round / 997 % 5);
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const int palettes = Count(argc, argv, 1, 2000);
  const int toggles = Count(argc, argv, 2, 2000);
  const int changes = Count(argc, argv, 3, 100000);

  Report("before the windows");
  QApplication app(argc, argv);
  if (argc > 4)
    QPixmapCache::setCacheLimit(std::atoi(argv[4]));
  else
    turnOffStylePixmapCache(); // as the program does
  std::printf("pixmap cache limit %d kB\n", QPixmapCache::cacheLimit());
  MainWindow window;
  SampleWindow sample(window);
  window.setSampleWindow(&sample);
  window.showSampleWindow(); // the sample window shown, so it repaints with every change
  QCoreApplication::processEvents();
  Report("windows shown");

  // The first showing of each thing fills caches (glyphs, styles) that stay for good.
  std::mt19937 random(7);
  for (int i = 0; i < 20; ++i) {
    ShowPalette(window, i);
    window.toggleStayOnTop();
    ChangeColour(window, random, i);
  }
  if (!window.onTop())
    window.toggleStayOnTop();
  QCoreApplication::processEvents();
  Report("after warm-up");
  warm = ResidentKiB();

  for (int i = 1; i <= palettes; ++i) {
    ShowPalette(window, i);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (i % 500 == 0 || i == palettes)
      Report(qPrintable(QStringLiteral("palette shown %1 times").arg(i)));
  }
  for (int i = 1; i <= toggles; ++i) {
    window.toggleStayOnTop();
    if (i % 500 == 0 || i == toggles)
      Report(qPrintable(QStringLiteral("stay-on-top switched %1 times").arg(i)));
  }
  for (int i = 1; i <= changes; ++i) {
    ChangeColour(window, random, i);
    QCoreApplication::processEvents(); // repainted before the next change, as a drag does
    if (i % 25000 == 0 || i == changes)
      Report(qPrintable(QStringLiteral("colour changed %1 times").arg(i)));
  }
  QCoreApplication::processEvents();
  Report("after all");
  return 0;
}
