// Preloaded into the program by start_environment_x11.sh: logs every change of the process's
// environment or locale and every load of the font configuration, each as a start and an end
// with a number from one counter that all threads share, to the file named by
// PIGMORA_ENVIRONMENT_LOG. A change whose numbers fall between a load's start and end, made
// on another thread, ran while the load could read what it changed.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<unsigned long> sequence{0};
int logFile = -1;

// One line per event: "number thread event detail". write(2) alone, so that logging reads
// neither the environment nor the locale.
void log(const char *event, const char *detail) {
  const unsigned long number = sequence.fetch_add(1);
  if (logFile < 0)
    return;
  char line[256];
  const int length = std::snprintf(line, sizeof line, "%lu %ld %s %s\n", number,
                                   static_cast<long>(gettid()), event, detail ? detail : "-");
  if (length > 0)
    (void)!write(logFile, line,
                 static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
}

template <typename Function> Function next(const char *name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Writes the event's start and end around the real call.
struct Logged {
  const char *event;
  const char *detail;
  Logged(const char *e, const char *d) : event(e), detail(d) { log(event, detail); }
  ~Logged() { log(event, "end"); }
};

__attribute__((constructor)) void openLog() {
  if (const char *path = std::getenv("PIGMORA_ENVIRONMENT_LOG"))
    logFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "start %ld\n", static_cast<long>(getpid()));
  if (logFile >= 0 && length > 0)
    (void)!write(logFile, line, static_cast<size_t>(length));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int setenv(const char *name, const char *value,
                                                  int overwrite) {
  static const auto real = next<int (*)(const char *, const char *, int)>("setenv");
  Logged logged("setenv", name);
  return real(name, value, overwrite);
}

__attribute__((visibility("default"))) int unsetenv(const char *name) {
  static const auto real = next<int (*)(const char *)>("unsetenv");
  Logged logged("unsetenv", name);
  return real(name);
}

__attribute__((visibility("default"))) int putenv(char *assignment) {
  static const auto real = next<int (*)(char *)>("putenv");
  Logged logged("putenv", "-");
  return real(assignment);
}

__attribute__((visibility("default"))) int clearenv() {
  static const auto real = next<int (*)()>("clearenv");
  Logged logged("clearenv", "-");
  return real();
}

// Asking for the locale (a null name) changes nothing and is not logged.
__attribute__((visibility("default"))) char *setlocale(int category, const char *name) {
  static const auto real = next<char *(*)(int, const char *)>("setlocale");
  if (!name)
    return real(category, name);
  Logged logged("setlocale", *name ? name : "\"\"");
  return real(category, name);
}

__attribute__((visibility("default"))) int FcInit() {
  static const auto real = next<int (*)()>("FcInit");
  Logged logged("FcInit", "-");
  return real();
}
}
