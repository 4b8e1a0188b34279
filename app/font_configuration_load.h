#pragma once

#include <thread>

// Loads the desktop's font configuration on another core while the toolkit starts. The first
// control that measures its text needs it, and loading it (every configuration file read and
// parsed) is the largest single step on the way to the first frame; the toolkit's own start,
// loading its platform and opening the display, needs nothing of it.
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
  std::thread loading_;
};
