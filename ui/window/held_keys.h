#pragma once

// A held key acts only in the window where it went down. Its repeats, and its release,
// reach no other window: a key that closes a window (End in the palette) or opens one
// (Shift+W) does not go on to act in the window that has the keyboard next. A fresh press
// acts wherever it lands. Installed once for the whole program; later calls do nothing.
void keepHeldKeysInTheirWindow();
