// Standard descriptors that whoever started a program left closed, for the program and for
// the clipboard holder alike.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace pigmora {

// Puts /dev/null on that descriptor, in place of what was there. A standard descriptor stays
// open across exec, as its number promises.
inline void OnDevNull(int fd) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null == fd) {
    fcntl(fd, F_SETFD, 0);
  } else if (null >= 0) {
    dup2(null, fd);
    close(null);
  }
}

// A standard descriptor left closed would be the first one handed out: the X connection
// could land on 1 or 2, and a line meant for standard error would go to the server as a
// request. Those that are open keep their use.
inline void OpenStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) < 0)
      OnDevNull(fd);
  }
}

} // namespace pigmora
