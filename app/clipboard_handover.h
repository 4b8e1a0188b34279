#pragma once

#include <QAbstractNativeEventFilter>

#include <memory>

// From when the toolkit has connected: a SelectionClear sent by another client, not by the
// server, does not take the clipboard from the program. The filter works while it lives.
std::unique_ptr<QAbstractNativeEventFilter> ignoreMadeUpSelectionClears();

// Called as the program ends: when Pigmora owns the clipboard, hands the text to a small
// holder process so that it stays pasteable, and returns once the holder has taken the
// clipboard over or after about a second. The holder runs on by itself. When no holder can
// run (not trusted, not there, or it does not start), says why in one line on standard error.
void keepClipboardAfterExit();
