#pragma once

// Called as the program ends: when Pigmora owns the clipboard and no clipboard manager
// will take its text, hands the text to a small holder process so it stays pasteable.
// Returns at once; the holder runs on by itself.
void KeepClipboardAfterExit();
