#include "app/font_configuration_load.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace {

// The load that waits for the application object; there is only ever one.
FontConfigurationLoad *waitingLoad = nullptr;

} // namespace

FontConfigurationLoad::FontConfigurationLoad() {
  waitingLoad = this;
  // Called by the application object's constructor once its platform is in place, or at
  // once should one exist already.
  qAddPreRoutine(&FontConfigurationLoad::startOnceThePlatformIsUp);
}

FontConfigurationLoad::~FontConfigurationLoad() {
  finish();
  if (waitingLoad == this)
    waitingLoad = nullptr;
}

void FontConfigurationLoad::startOnceThePlatformIsUp() {
  FontConfigurationLoad *load = std::exchange(waitingLoad, nullptr);
  // Without a platform yet, the display may still be opened and the environment changed:
  // the toolkit's own first call then loads the configuration where it always would.
  if (!load || QGuiApplication::platformName().isEmpty())
    return;
  load->loading_ = std::thread([] { FcInit(); });
}

void FontConfigurationLoad::finish() {
  if (loading_.joinable())
    loading_.join();
}
