#include "app/font_configuration_load.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The load reads the environment and the locale while the toolkit starts, and the toolkit
// changes both on its way: first it sets the locale from the environment, then it takes the
// launcher's startup id out of the environment. Neither may change under a reader.
void prepareForTheToolkit() {
  // The toolkit's own first step, taken here: its call then finds the same locale in place.
  std::setlocale(LC_ALL, "");
  // Taking a variable out of the environment moves the ones after it down, and a reader
  // passing by meanwhile can miss one. The last variable has none after it: taking it out
  // only ends the list one place earlier. A variable set anew goes to the end.
  if (const char *id = std::getenv("DESKTOP_STARTUP_ID")) {
    const std::string startupId = id;
    unsetenv("DESKTOP_STARTUP_ID");
    setenv("DESKTOP_STARTUP_ID", startupId.c_str(), 1);
  }
}

} // namespace

FontConfigurationLoad::FontConfigurationLoad() {
  prepareForTheToolkit();
  // Should the load fail, the toolkit's own first call tries again as it would have.
  loading_ = std::thread([] { FcInit(); });
}

FontConfigurationLoad::~FontConfigurationLoad() { finish(); }

void FontConfigurationLoad::finish() {
  if (loading_.joinable())
    loading_.join();
}
