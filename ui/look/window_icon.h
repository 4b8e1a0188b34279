#pragma once

#include <QIcon>

// The program's window icon at 32 and 48 pixels, from pixels compiled into the program: no
// picture is decoded before the first window maps. Call after the application exists.
QIcon windowIcon();
