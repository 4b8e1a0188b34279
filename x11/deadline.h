// Waiting with a deadline, for the program's end and for the clipboard holder.
#pragma once

#include <chrono>

namespace pigmora {

using Clock = std::chrono::steady_clock;

// What is left until the deadline, in whole milliseconds, as poll() takes it; 0 once past.
inline int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace pigmora
