#pragma once

// Called as the program ends: when Pigmora owns the clipboard, hands the text to a small
// holder process so that it stays pasteable, and returns once the holder has taken the
// clipboard over or after about a second. The holder runs on by itself.
void keepClipboardAfterExit();
