#pragma once

// The program's name as it calls itself, the full stop included: the application's name, the
// main window's and the error box's title, the About box's first line.
inline constexpr char kProgramName[] = "Pigmora.";
