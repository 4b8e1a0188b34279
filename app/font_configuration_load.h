#pragma once

#include <thread>

// Loads the desktop's font configuration on another core while the toolkit starts. The first
// control that measures its text needs it, and loading it (every configuration file read and
// parsed) is the largest single step on the way to the first frame; the rest of the toolkit's
// start, its style and its theme, needs nothing of it.
//
// The load reads the environment and the locale, and the toolkit changes both early on its
// way: it sets the locale from the environment, then, opening the display, takes a
// launcher's startup id out of the environment. So the load starts only once the application
// object has its platform, from the toolkit's own start-up routines, and no change can run
// beside it.
//
// Made before the toolkit's application object and finished before any window is built, so
// that nothing of the toolkit asks for fonts meanwhile.
class FontConfigurationLoad {
public:
  FontConfigurationLoad();
  ~FontConfigurationLoad();
  FontConfigurationLoad(const FontConfigurationLoad &) = delete;
  FontConfigurationLoad &operator=(const FontConfigurationLoad &) = delete;

  // Waits for the load: the toolkit's fonts then find the configuration ready.
  void finish();

private:
  static void startOnceThePlatformIsUp();

  std::thread loading_;
};
