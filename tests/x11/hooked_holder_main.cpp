// The holder as the exit checks install it: it waits PIGMORA_TEST_HOLDER_DELAY_MS
// milliseconds before it takes the clipboard, so that a check can copy elsewhere in the gap.
// The installed holder does not read the variable at all.
#include "clipboard_holder/clipboard_holder.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void delayClaim() {
  if (const char *delay = std::getenv("PIGMORA_TEST_HOLDER_DELAY_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
}

} // namespace

int main(int argc, char *argv[]) { return RunClipboardHolder(argc, argv, delayClaim); }
